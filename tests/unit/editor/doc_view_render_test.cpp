/*
 * Loads short texts into a document view, draws frames and reads pixels back to check where
 * colours land. The fixture turns a column and line into screen coordinates from the view's own
 * origin, gutter, scroll and cell size, so the tests name cells rather than pixels. Many tests are
 * tables of rows that load a text, place the cursor, draw, and then count pixels of one palette
 * colour within a range of cells. Cursor moves that scroll the view have to be followed by
 * settling frames, because the coordinates depend on the current scroll.
 */
#include "unit/editor/doc_view_fixture.h"

#include "config/prefs_manager.h"
#include "editor/breakpoints_manager.h"
#include "editor/file_marks.h"
#include "editor/gutter_marks.h"
#include "editor/highlighter_language.h"
#include "platform/drawing.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>

namespace {

// Holds the objects that the document and the editor's global hooks point at by raw pointer, so
// they stay alive for a whole test and are detached before they are destroyed.
class DocViewRenderTest : public DocViewFixture
{
protected:
    // The body runs before the members are destroyed, so the document and the globals let go of
    // the language, the marks and the breakpoints while these still exist. The focus is given back
    // because the fade test ends on its inactive-window row.
    ~DocViewRenderTest() override
    {
        Doc().m_language = nullptr;
        g_bookmarks = nullptr;
        g_breakpoints = nullptr;
        g_debuggerPausedAt = nullptr;
        m_input->HandleFocus(true);
    }

    // A language with C-like comments, keywords "if" and "int" and numbers, strings as always.
    void UseCLikeLanguage()
    {
        const std::string path = m_files.Folder() + "/c.syntax";
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete on disk before Load reads it.
        std::ofstream(path) << "LanguageName clike\n"
                               "LineComment //\n"
                               "BlockCommentStart /*\n"
                               "BlockCommentEnd */\n"
                               "keywords\nif\nint\nEndMarker\n";
        m_language = std::make_unique<HighlighterLanguage>();
        ASSERT_TRUE(m_language->Load(path.c_str(), *m_prefs));
        Doc().m_language = m_language.get();
    }

    // Left edge of a column's cell. Text starts 3 pixels right of the gutter and moves left with
    // the horizontal scroll. The fraction of the scroll is dropped before whole cells are added,
    // so neighbouring columns are exactly one character width apart.
    int TextX(int column) const
    {
        return static_cast<int>(m_view->m_left + m_view->m_gutterWidth - m_view->m_hScroll + 3) +
               column * m_view->m_charWidth;
    }
    // Top edge of a line, counted from 0. TextY(line + 1) therefore serves as the exclusive bottom
    // edge of that line.
    int TextY(int line) const
    {
        return static_cast<int>(m_view->m_top - m_view->m_vScroll) + line * m_view->m_lineHeight;
    }
    // Pixels of the given value within the cells of columns [first, last] of a line.
    int CountInCells(int line, int first, int last, uint32_t value) const
    {
        // Both loops stop before the next cell's edge, so first 0 and last 1 scan exactly two
        // cells, and first equal to last scans one.
        int count = 0;
        for (int y = TextY(line); y < TextY(line + 1); ++y) {
            for (int x = TextX(first); x < TextX(last + 1); ++x) {
                count += Pixel(x, y) == value ? 1 : 0;
            }
        }
        return count;
    }
    // Frames until the scrolling has come to rest, then one drawn.
    void SettleAndDraw()
    {
        // One step runs before the comparison, since scroll targets that a cursor move has not yet
        // changed would look settled and end the loop at once.
        Step(0.05);
        // Gives up after 200 frames of 0.05, ten simulated seconds, so a scroll that never settles
        // cannot hang the test. The vertical scroll has to reach its target exactly, the
        // horizontal one only to within 0.1.
        for (int i = 0; i < 200 && (m_view->m_vScroll != m_view->m_vScrollTarget ||
                                    std::abs(m_view->m_hScroll - m_view->m_hScrollTarget) > 0.1);
             ++i) {
            Step(0.05);
        }
        Draw();
    }

    // The document keeps only a raw pointer to this language, so it must outlive every draw that
    // uses it.
    std::unique_ptr<HighlighterLanguage> m_language;
    std::unique_ptr<BreakpointsManager> m_breakpoints;
    std::unique_ptr<FileMarksStore> m_marks;
};

// Joins count copies of the piece; a count of zero or less gives an empty string.
std::string Repeat(const std::string& piece, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += piece;
    }
    return text;
}

}  // namespace

TEST_F(DocViewRenderTest, BandAndSelectionFadeWhenTheFocusOrTheWindowIsElsewhere)
{
    Load("a       b\na       b\n\nlast");
    Doc().SetCursor(0, 0, false);
    Doc().SetCursor(0, 2, true);
    const Colour* palette = m_gui->m_colours;
    const Colour background = palette[GuiColour::Background];
    // Losing either the view's focus or the window's is enough for the faded colours. The faded
    // band is mixed from 70% background and 30% highlight.
    const struct {
        const char* what;
        bool viewFocused;
        bool windowFocused;
        uint32_t selection;
        uint32_t band;
    } rows[] = {
        {"focused", true, true, Value(GuiColour::SelectionBlock), Value(GuiColour::Highlight)},
        {"focus elsewhere", false, true, Value(GuiColour::UnfocusedSelection),
         PixelValue(background * 0.7f + palette[GuiColour::Highlight] * 0.3f)},
        {"window inactive", true, false, Value(GuiColour::UnfocusedSelection),
         PixelValue(background * 0.7f + palette[GuiColour::Highlight] * 0.3f)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        m_gui->m_focus = row.viewFocused ? m_view.get() : nullptr;
        m_input->HandleFocus(row.windowFocused);
        Draw();
        const int middle = m_view->m_lineHeight / 2;
        // A blank cell of a selected line, and one on the cursor's line beyond its text.
        EXPECT_EQ(Pixel(TextX(4), TextY(1) + middle), row.selection);
        EXPECT_EQ(Pixel(TextX(20), TextY(2) + middle), row.band);
    }
}

TEST_F(DocViewRenderTest, KeywordsCommentsAndNumbersHaveTheirColours)
{
    UseCLikeLanguage();
    Load("if (x)\nxif ifx\nint a = 10; // int\n/* if\nif */ if\n");
    // Assigned again after Load, so the colours checked below do not depend on what loading does
    // to the document's language.
    Doc().m_language = m_language.get();
    Doc().SetCursor(0, 5, false);
    Draw();
    const uint32_t keyword = Value(GuiColour::TextKeyword);
    const uint32_t comment = Value(GuiColour::TextComment);
    const uint32_t number = Value(GuiColour::TextNumber);
    // Columns are cells counted from 0. In "int a = 10; // int" the number fills cells 8 and 9 and
    // the "int" of the comment fills 15 to 17.
    const struct {
        const char* what;
        int line, first, last;
        uint32_t colour;
        bool present;
    } rows[] = {
        {"a keyword", 0, 0, 1, keyword, true},
        {"the same letters inside words", 1, 0, 6, keyword, false},
        {"a number", 2, 8, 9, number, true},
        {"a keyword after a line comment", 2, 15, 17, keyword, false},
        {"the line comment", 2, 15, 17, comment, true},
        {"a keyword inside a block comment", 3, 3, 4, keyword, false},
        {"the comment's next line", 4, 0, 1, comment, true},
        {"a keyword after the comment's end", 4, 6, 7, keyword, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const int count = CountInCells(row.line, row.first, row.last, row.colour);
        // How many pixels a glyph paints in its full colour depends on the font, so presence asks
        // for at least one, while absence must be exactly zero.
        if (row.present) {
            EXPECT_GT(count, 0);
        } else {
            EXPECT_EQ(count, 0);
        }
    }
}

TEST_F(DocViewRenderTest, TheCursorIsABarOrACheckerboardAndBlinks)
{
    Load("abc\n\nabc");
    Doc().SetCursor(0, 1, false);
    const uint32_t text = Value(GuiColour::TextNormal);
    const int x = m_view->m_left + m_view->m_gutterWidth;
    const int y = TextY(1) + 1;
    Draw();
    // The bar is checked over a full line height. Its right side is at x + 3, where the text of
    // column 0 begins, and the pixel after it must already be free.
    for (int row = 0; row < m_view->m_lineHeight; ++row) {
        EXPECT_EQ(Pixel(x + 2, y + row), text) << row;
        EXPECT_EQ(Pixel(x + 3, y + row), text) << row;
        EXPECT_NE(Pixel(x + 4, y + row), text) << row;
    }

    Doc().m_overwrite = true;
    Doc().SetCursor(1, 1, false);
    Doc().SetCursor(0, 1, false);
    Step(0.01);
    Doc().SetCursor(1, 1, false);
    Step(0.01);
    Doc().SetCursor(0, 1, false);
    Draw();
    // Two by two pixels tell a checkerboard from a solid block: one diagonal is lit and the other
    // is not.
    EXPECT_EQ(Pixel(x + 3, y), text);
    EXPECT_NE(Pixel(x + 4, y), text);
    EXPECT_NE(Pixel(x + 3, y + 1), text);
    EXPECT_EQ(Pixel(x + 4, y + 1), text);

    // Half a second later the cursor blinks off.
    Step(0.6, true);
    EXPECT_NE(Pixel(x + 3, y), text);
}

TEST_F(DocViewRenderTest, BracesNextToTheCursorAreMarkedWithTheirPartner)
{
    Load("f(a[1])\nnext");
    const uint32_t text = Value(GuiColour::TextNormal);
    const auto marked = [&](int column) {
        const int x = m_view->ScreenXOfColumn(column) + m_view->m_charWidth / 2;
        return Pixel(x + 1, m_view->ScreenYOfLine(1) + 1) == text;
    };
    // After the closing brace at the line end, in insert mode.
    Doc().SetCursor(7, 0, false);
    Draw();
    // In "f(a[1])" the outer pair is at columns 1 and 6 and the inner at 3 and 5. The cursor at 7
    // has only the closing brace at 6 beside it, so the inner pair must stay unmarked.
    EXPECT_TRUE(marked(6));
    EXPECT_TRUE(marked(1));
    EXPECT_FALSE(marked(3));
    EXPECT_FALSE(marked(5));
    // On an opening bracket.
    Doc().SetCursor(3, 0, false);
    Draw();
    // At column 3 the cursor is on "[", whose partner is at 5; the parenthesis at 1 is not next to
    // it.
    EXPECT_TRUE(marked(3));
    EXPECT_TRUE(marked(5));
    EXPECT_FALSE(marked(1));
}

TEST_F(DocViewRenderTest, TheGutterShowsBookmarksBreakpointsAndTheDebuggersLine)
{
    Load("0\n1\n2\n3\n4\n5\n6\n7\n8\n9");
    const std::string path = Doc().GetFilename();
    const int left = m_view->m_left;
    // Counts the gutter pixels of a line that differ from the plain colour. The inset of a pixel
    // or two keeps the edges of the gutter and the neighbouring lines out of the count.
    const auto gutterChanged = [&](int line, uint32_t plain) {
        int changed = 0;
        for (int y = TextY(line) + 2; y < TextY(line + 1) - 2; ++y) {
            for (int x = left + 2; x < left + m_view->m_gutterWidth - 1; ++x) {
                changed += Pixel(x, y) != plain ? 1 : 0;
            }
        }
        return changed;
    };
    // Each row installs one kind of mark through its own global hook, leaving the others null, so
    // a changed gutter can only come from the kind under test.
    const struct {
        const char* what;
        std::function<void(int line)> mark;
    } rows[] = {
        {"bookmark",
         [&](int line) {
             g_bookmarks = m_marks.get();
             m_marks->Toggle(line, path.c_str());
         }},
        {"breakpoint",
         [&](int line) {
             m_breakpoints = std::make_unique<BreakpointsManager>();
             g_breakpoints = m_breakpoints.get();
             m_breakpoints->Toggle(line, path.c_str());
         }},
        {"debugger's line",
         [&](int line) {
             // The hook is called later, during Draw, when the parameter of this lambda is gone,
             // so the line is captured by value. The path lives as long as the test body and can
             // be captured by reference.
             g_debuggerPausedAt = [&path, line](std::string* file, int* at) {
                 *file = path;
                 *at = line;
                 return true;
             };
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // Starts each row without marks. The old store is destroyed while g_bookmarks may still
        // point at it, so the pointers have to be cleared before anything draws.
        m_marks = std::make_unique<FileMarksStore>();
        g_bookmarks = nullptr;
        g_breakpoints = nullptr;
        g_debuggerPausedAt = nullptr;
        row.mark(4);
        Draw();
        const uint32_t plain = Pixel(left + 5, TextY(8) + 5);
        EXPECT_GT(gutterChanged(4, plain), 10);
        EXPECT_EQ(gutterChanged(2, plain), 0);
        EXPECT_EQ(gutterChanged(6, plain), 0);
    }
}

TEST_F(DocViewRenderTest, TheStarFieldFliesBehindExactlyEliteCoder)
{
    // The three misses differ from the magic line by a trailing space, by letter case and by one
    // more character, so a prefix or case-blind comparison would fail here.
    const struct {
        const char* firstLine;
        bool stars;
    } rows[] = {
        {"Elite Coder", true},
        {"Elite Coder ", false},
        {"elite coder", false},
        {"Elite Coder2", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.firstLine);
        Load(std::string(row.firstLine) + "\n");
        Draw();
        Draw();
        const uint32_t background = Value(GuiColour::FocusedBackground);
        int other = 0;
        for (int y = TextY(4); y < m_view->m_top + m_view->m_height - 30; ++y) {
            for (int x = TextX(0); x < m_view->m_left + m_view->m_width - 30; ++x) {
                other += Pixel(x, y) != background ? 1 : 0;
            }
        }
        if (row.stars) {
            EXPECT_GT(other, 100);
        } else {
            EXPECT_EQ(other, 0);
        }
    }
}

TEST_F(DocViewRenderTest, TabAndTrailingSpaceMarks)
{
    Load("first\n    \n\tx\nx \t\nx");
    Colour markerColour = m_gui->m_colours[GuiColour::FocusedBackground];
    // The marks have no palette entry of their own here: the expected colour is the focused
    // background with 70 added to red, green and blue.
    markerColour.AddToRGB(70, 70, 70);
    const uint32_t marker = PixelValue(markerColour);
    // Pixels one space mark paints, so four trailing spaces must give 36.
    const int square = 9;

    m_prefs->SetInt("DisplayTrailingSpace", 1);
    Draw();
    // A line of four spaces: a square per space.
    EXPECT_EQ(CountInCells(1, 0, 5, marker), 4 * square);
    // After "x", a space and a tab: a square in the space's cell and in the tab's last cell.
    EXPECT_EQ(CountInCells(3, 1, 1, marker), square);
    EXPECT_EQ(CountInCells(3, 2, 2, marker), 0);
    EXPECT_EQ(CountInCells(3, 3, 3, marker), square);
    EXPECT_EQ(CountInCells(2, 0, 5, marker), 0);

    m_prefs->SetInt("DisplayTrailingSpace", 0);
    m_prefs->SetInt("DisplayTabs", 2);
    Draw();
    // A tab at the line start: a line one tab wide, half-way down the line.
    const int tabY = TextY(2) + m_view->m_lineHeight / 2 + 1;
    for (int x = TextX(0); x < TextX(4); ++x) {
        EXPECT_EQ(Pixel(x, tabY), marker) << x;
    }
    EXPECT_NE(Pixel(TextX(4), tabY), marker);
    EXPECT_EQ(CountInCells(1, 0, 5, marker), 0);

    m_prefs->SetInt("DisplayTabs", 0);
    Draw();
    EXPECT_EQ(CountInCells(2, 0, 5, marker) + CountInCells(3, 0, 5, marker), 0);
}

// The text far to the right in a long line is drawn where it belongs, tabs before it and all.
TEST_F(DocViewRenderTest, LongLinesShowTheirTextBeyondAnyColumn)
{
    // The columns follow from the widths: 1300 tabs of 4 give 5200; 3000 repeats of two accented
    // letters, 5 bytes but 2 cells each, give 6000 plus 20 spaces; 2500 wide characters give 5000,
    // the tab goes on to 5004, and 20 spaces make 5024.
    const struct {
        const char* what;
        std::string before;
        int column;  // where "zzzz" starts
    } rows[] = {
        {"spaces", std::string(5000, ' '), 5000},
        {"tabs", std::string(1300, '\t'), 5200},
        {"far out", std::string(200000, '-') + std::string(20, ' '), 200020},
        {"accented letters", Repeat("e\xCC\x81\xC3\xA9", 3000) + std::string(20, ' '), 6020},
        {"wide characters and a tab", Repeat("\xE6\x97\xA5", 2500) + "\t" + std::string(20, ' '),
         5024},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        Load("top\n" + row.before + "zzzz" + std::string(3000, ' ') + "end\nbottom");
        // SetCursor takes a byte index, not a column, so the byte size of the prefix is used.
        // Adding 2 puts the cursor in the middle of "zzzz".
        const int index = static_cast<int>(row.before.size()) + 2;
        Doc().SetCursor(index, 2, false);
        Step();
        Doc().SetCursor(index, 1, false);
        SettleAndDraw();
        const uint32_t text = Value(GuiColour::TextNormal);
        EXPECT_GT(CountInCells(1, row.column, row.column + 3, text), 0);
        // The 20 spaces before "zzzz" in the rows with visible characters keep these four cells
        // blank, so text drawn too far left would be noticed.
        EXPECT_EQ(CountInCells(1, row.column - 12, row.column - 9, text), 0);
        // After the start column come 4 letters, 3000 spaces and the 3 letters of "end", which
        // makes 3007 more columns.
        EXPECT_EQ(m_view->m_widestLine, (row.column + 3007) * m_view->m_charWidth);
    }
}

// What the hidden start of a long line opens or closes counts for what is shown of it and for
// the lines after it.
TEST_F(DocViewRenderTest, CommentsOpenedOutOfViewColourTheText)
{
    UseCLikeLanguage();
    const std::string pad(9000, ' ');
    const struct {
        const char* what;
        std::string start;
        uint32_t colour;
    } rows[] = {
        {"opened", "/*", Value(GuiColour::TextComment)},
        {"opened and closed", "/* */", Value(GuiColour::TextKeyword)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        Load(row.start + pad + "if\n" + pad + "if\n");
        Doc().m_language = m_language.get();
        Doc().SetCursor(9002, 1, false);
        SettleAndDraw();
        const int column = static_cast<int>(row.start.size()) + 9000;
        EXPECT_GT(CountInCells(0, column, column + 1, row.colour), 0);
        EXPECT_GT(CountInCells(1, 9000, 9001, row.colour), 0);
    }
}

// A comment opened beyond the right edge is the next line's business: the visible text before
// it keeps its colour.
TEST_F(DocViewRenderTest, ACommentOpenedBeyondTheRightEdgeColoursOnlyTheNextLine)
{
    UseCLikeLanguage();
    Load("abc" + std::string(3000, ' ') + "/*\nif\n*/ if");
    Doc().m_language = m_language.get();
    Draw();
    EXPECT_GT(CountInCells(0, 0, 2, Value(GuiColour::TextNormal)), 0);
    EXPECT_EQ(CountInCells(0, 0, 2, Value(GuiColour::TextComment)), 0);
    EXPECT_GT(CountInCells(1, 0, 1, Value(GuiColour::TextComment)), 0);
    EXPECT_GT(CountInCells(2, 3, 4, Value(GuiColour::TextKeyword)), 0);
}

// In a UTF-8 document a character takes its columns, so colours, the selection and the text
// after wide or accented characters land on the cells of their characters; a file that is not
// UTF-8 is one cell a byte.
TEST_F(DocViewRenderTest, CharactersOfUtf8TextTakeTheirCells)
{
    UseCLikeLanguage();
    const uint32_t keyword = Value(GuiColour::TextKeyword);
    const uint32_t text = Value(GuiColour::TextNormal);
    // In the second row a 3-byte and a 4-byte character take two cells each, so "if" starts at 2 +
    // 2 + 1 = 5, and bytes 3 to 7 select cells 2 and 3. The byte range excludes its end, while the
    // cell range includes its last. The split literal in the first row keeps the "e" from being
    // read as another hex digit.
    const struct {
        const char* what;
        std::string line;
        int keywordColumn;   // where "if" starts
        int selectFrom, selectTo;  // byte indexes selected on the line
        int selectFirst, selectLast;  // the cells the selection covers
        int width;  // in columns
    } rows[] = {
        {"accents", "\xC3\xA9" "e\xCC\x81 if", 3, 0, 2, 0, 0, 5},
        {"CJK and emoji", "\xE6\x97\xA5\xF0\x9F\x98\x80 if", 5, 3, 7, 2, 3, 7},
        {"Greek and a tab", "\xCE\xB1\xCE\xB2\tif", 4, 2, 4, 1, 1, 6},
        {"invalid bytes", "\xFF\xFE if", 3, 0, 1, 0, 0, 5},
    };
    m_gui->m_focus = m_view.get();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        Load(row.line + "\nlast");
        Doc().m_language = m_language.get();
        // Checked first, since the expected cells hold only for this encoding: the same bytes read
        // as the other one would take other widths.
        ASSERT_EQ(Doc().m_encoding, row.what == std::string("invalid bytes")
                                        ? Document::Encoding::Windows1252
                                        : Document::Encoding::Utf8);
        Doc().SetCursor(row.selectFrom, 0, false);
        Doc().SetCursor(row.selectTo, 0, true);
        Draw();
        EXPECT_GT(CountInCells(0, row.keywordColumn, row.keywordColumn + 1, keyword), 0);
        EXPECT_EQ(CountInCells(0, 0, row.keywordColumn - 1, keyword), 0);
        // Nothing may be drawn after "if", neither as keyword nor as plain text, which catches
        // characters pushed right by a wrong width.
        EXPECT_EQ(CountInCells(0, row.keywordColumn + 2, row.keywordColumn + 40, keyword) +
                      CountInCells(0, row.keywordColumn + 2, row.keywordColumn + 40, text),
                  0);
        // Every tested line is at least 5 columns wide and "last" only 4, so the widest line is
        // the tested one.
        EXPECT_EQ(m_view->m_widestLine, row.width * m_view->m_charWidth);
        // A short selection is drawn brighter than a long one: its colour is read from its
        // first cell, and the cells of the unselected characters have another.
        const int top = TextY(0) + 1;
        const int half = m_view->m_charWidth / 2;
        const uint32_t selected = Pixel(TextX(row.selectFirst) + half, top);
        // Two columns past the text nothing is selected. Without this check, a selection that was
        // not drawn at all could pass for the selected colour.
        EXPECT_NE(selected, Pixel(TextX(row.width + 2), top));
        for (int column = 0; column < row.width; ++column) {
            EXPECT_EQ(Pixel(TextX(column) + half, top) == selected,
                      column >= row.selectFirst && column <= row.selectLast)
                << column;
        }
    }
}
