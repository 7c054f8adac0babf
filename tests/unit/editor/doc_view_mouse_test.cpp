/*
 * Checks where presses, drags and releases of the mouse put the cursor and the selection's anchor
 * in a document view, and which pointer shape is shown. Expected places are pairs of index and
 * line, both from 0, while ColumnX and LineY turn a column and a line into the pixels to click.
 * The time given to Step matters, because short gaps between presses make double and triple clicks
 * and longer ones keep clicks apart. Tables of cases reset the cursor before a row where a
 * leftover position could hide a click that did nothing.
 */
#include "editor/document_commands.h"
#include "lib/key_codes.h"
#include "unit/editor/doc_view_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

using Position = std::pair<int, int>;  // (index, line)

// Twenty lines of sixteen characters.
std::string Lines()
{
    std::string text;
    for (int i = 0; i < 20; ++i) {
        text += "alpha beta_gamma\n";
    }
    text.pop_back();
    return text;
}

class DocViewMouseTest : public DocViewFixture
{
protected:
    DocViewMouseTest() { Load(Lines()); }

    Position Cursor() { return {Doc().m_cursorX, Doc().m_cursorY}; }
    // The document keeps the anchor even with no selection active, so tests check m_selecting
    // separately.
    Position Anchor() { return {Doc().m_selectionStartX, Doc().m_selectionStartY}; }
    void ResetCursor()
    {
        Doc().SetCursor(0, 0, false);
        Step();
    }
    void DoubleClick(int x, int y)
    {
        // The presses are 0.1 seconds apart, close enough to count as one double-click. The 0.3
        // seconds after the second release keep a following press from being taken as a third
        // click.
        for (int i = 0; i < 2; ++i) {
            PressLeft(x, y);
            Step(0.05);
            ReleaseLeft();
            Step(i == 0 ? 0.05 : 0.3);
        }
    }
};

}  // namespace

TEST_F(DocViewMouseTest, AClickMovesTheCursorExceptInTheBottomFiveRows)
{
    // The first pixel row below the view, so bottom - 5 to bottom - 1 are the five rows that
    // ignore clicks and bottom - 6 is the lowest row that takes one.
    const int bottom = m_view->m_top + m_view->m_height;
    const struct {
        const char* what;
        int x, y;
        Position expected;
    } rows[] = {
        {"on a character", ColumnX(3), LineY(2), {3, 2}},
        {"beyond the line end", ColumnX(40), LineY(4), {16, 4}},
        {"below the text, above the bottom rows", ColumnX(3), bottom - 6, {3, 19}},
        {"in the bottom five rows", ColumnX(3), bottom - 5, {0, 0}},
        {"on the bottom row", ColumnX(3), bottom - 1, {0, 0}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        ResetCursor();
        Click(row.x, row.y);
        EXPECT_EQ(Cursor(), row.expected);
        EXPECT_FALSE(Doc().m_selecting);
    }
}

TEST_F(DocViewMouseTest, AGutterClickSelectsTheWholeLine)
{
    const struct {
        int line;
        Position anchor, cursor;
    } rows[] = {
        {7, {0, 7}, {0, 8}},
        // The last line has no next line: the selection runs to the end of the document.
        {19, {0, 19}, {16, 19}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.line);
        ResetCursor();
        Click(m_view->m_left + 5, LineY(row.line));
        EXPECT_TRUE(Doc().m_selecting);
        EXPECT_EQ(Anchor(), row.anchor);
        EXPECT_EQ(Cursor(), row.cursor);
    }
}

TEST_F(DocViewMouseTest, AltClickSwitchesColumnModeOnUntilThePlainClickAfter)
{
    ClickWith(KeyCode::Alt, ColumnX(2), LineY(1));
    EXPECT_TRUE(Doc().m_columnMode);
    // Records that the Alt-click switched column mode on. The plain click below ends the mode
    // because of it, and does so before placing the cursor, so column 30 is cut to the line's 16
    // characters.
    EXPECT_TRUE(m_view->m_altColumnMode);
    // In column mode a click may land beyond the line end.
    Click(ColumnX(30), LineY(3));
    EXPECT_FALSE(Doc().m_columnMode);
    EXPECT_FALSE(m_view->m_altColumnMode);
    EXPECT_EQ(Cursor(), Position(16, 3));

    // Column mode that a command switched on stays on through clicks.
    Doc().m_columnMode = true;
    Click(ColumnX(30), LineY(3));
    EXPECT_TRUE(Doc().m_columnMode);
    EXPECT_EQ(Cursor(), Position(30, 3));
    // An Alt-click while a command's column mode is on must not claim the mode as its own, or the
    // plain click after it would switch it off.
    ClickWith(KeyCode::Alt, ColumnX(2), LineY(1));
    Click(ColumnX(2), LineY(2));
    EXPECT_TRUE(Doc().m_columnMode);

    // The top rows of the first line hit the line above it, which a column-mode anchor may not
    // keep.
    Click(ColumnX(2), m_view->m_top + 1);
    EXPECT_EQ(Anchor(), Position(2, 0));
    EXPECT_EQ(Cursor(), Position(2, 0));
}

TEST_F(DocViewMouseTest, ShiftClickExtendsTheSelectionFromItsAnchor)
{
    Click(ColumnX(2), LineY(1));
    ClickWith(KeyCode::Shift, ColumnX(5), LineY(3));
    EXPECT_TRUE(Doc().m_selecting);
    EXPECT_EQ(Anchor(), Position(2, 1));
    EXPECT_EQ(Cursor(), Position(5, 3));

    // The anchor stays at (2, 1) although the cursor now lies before it, so a selection can change
    // direction without losing its fixed end.
    ClickWith(KeyCode::Shift, ColumnX(1), LineY(0));
    EXPECT_EQ(Anchor(), Position(2, 1));
    EXPECT_EQ(Cursor(), Position(1, 0));

    Click(ColumnX(4), LineY(4));
    EXPECT_FALSE(Doc().m_selecting);
    EXPECT_EQ(Cursor(), Position(4, 4));
}

TEST_F(DocViewMouseTest, ADragBackOverTheAnchorKeepsTheSelection)
{
    PressLeft(ColumnX(4), LineY(2));
    Step();
    const struct {
        int column, line;
        Position cursor;
    } path[] = {
        {8, 2, {8, 2}},
        {6, 3, {6, 3}},
        {4, 2, {6, 3}},  // over the anchor: the cursor stays where it was
        {1, 2, {1, 2}},
    };
    // One drag runs through these points without a release, so each starts from the state the one
    // before left. At the third point cursor and anchor would meet and the selection would be
    // empty, so the cursor stays at (6, 3).
    for (const auto& point : path) {
        SCOPED_TRACE(point.column);
        MoveMouse(ColumnX(point.column), LineY(point.line));
        Step(0.05);
        EXPECT_EQ(Cursor(), point.cursor);
        EXPECT_EQ(Anchor(), Position(4, 2));
        EXPECT_TRUE(Doc().m_selecting);
    }
    ReleaseLeft();
    Step();
    // After the release, moving the mouse selects nothing more.
    MoveMouse(ColumnX(10), LineY(5));
    Step();
    EXPECT_EQ(Cursor(), Position(1, 2));
}

TEST_F(DocViewMouseTest, ADragBelowTheViewReachesFurtherTheFartherTheMouseIs)
{
    // The added newlines make 220 lines, so the end of the document cannot be what stops the drag.
    Load(Lines() + std::string(200, '\n'));
    PressLeft(ColumnX(1), LineY(0));
    Step();
    // Five line heights below the view. One frame of 0.05 seconds must already take the cursor
    // past as many lines as the view shows.
    MoveMouse(ColumnX(1), m_view->m_top + m_view->m_height + 5 * m_view->m_lineHeight);
    Step(0.05);
    const int reached = Doc().m_cursorY;
    EXPECT_GT(reached, static_cast<int>(m_view->VisibleLines()));
    ReleaseLeft();
    Step();
}

TEST_F(DocViewMouseTest, ADoubleClickSelectsTheWord)
{
    DoubleClick(ColumnX(8), LineY(2));
    EXPECT_TRUE(Doc().m_selecting);
    // Column 8 is inside beta_gamma, which runs from index 6 up to 16: the underscore belongs to
    // the word.
    EXPECT_EQ(Anchor(), Position(6, 2));
    EXPECT_EQ(Cursor(), Position(16, 2));
}

TEST_F(DocViewMouseTest, ATripleClickSelectsTheLine)
{
    const struct {
        int line;
        Position anchor, cursor;
    } rows[] = {
        {2, {0, 2}, {0, 3}},
        {19, {0, 19}, {16, 19}},  // the last line runs to its end
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.line);
        ResetCursor();
        // Long enough that the row before cannot add its clicks to this row's three.
        Step(0.5);
        for (int press = 0; press < 3; ++press) {
            PressLeft(ColumnX(8), LineY(row.line));
            Step(0.05);
            ReleaseLeft();
            Step(0.05);
        }
        EXPECT_TRUE(Doc().m_selecting);
        EXPECT_EQ(Anchor(), row.anchor);
        EXPECT_EQ(Cursor(), row.cursor);
    }
}

TEST_F(DocViewMouseTest, AClickOffALineEnterIndentedTakesItsIndentationAway)
{
    Load("    a");
    Doc().SetCursor(5, 0, false);
    // Enter copies the four spaces of indentation to the new line. Nothing is typed there, so
    // leaving the line by a click removes them again.
    InsertChar(Doc(), '\r');
    Step();
    EXPECT_EQ(std::string(Doc().GetLine(1)), "    ");
    Click(ColumnX(2), LineY(0));
    EXPECT_EQ(Cursor(), Position(2, 0));
    EXPECT_EQ(std::string(Doc().GetLine(1)), "");
}

TEST_F(DocViewMouseTest, ADoubleClickAnywhereOnAnyLetterSelectsItsWord)
{
    // Words as (first column, width in columns, index of the start, index of the end); the
    // second line is UTF-8, with letters of two bytes and a wide letter of three bytes.
    const struct {
        const char* text;
        struct Word {
            // Columns and indices part ways once a letter takes several bytes: the first word of
            // the second line is 4 columns but 5 bytes, so the next starts at column 5 and index
            // 6. The last word has a letter of 3 bytes and 2 columns and one of 1 byte and 1
            // column, giving 3 columns and indices 13 to 17.
            int column, columns, start, end;
        } words[3];
    } lines[] = {
        {"first line here", {{0, 5, 0, 5}, {6, 4, 6, 10}, {11, 4, 11, 15}}},
        {"caf\xc3\xa9 na\xc3\xafve \xe6\x97\xa5x", {{0, 4, 0, 5}, {5, 5, 6, 12}, {11, 3, 13, 17}}},
    };
    std::string text;
    for (const auto& line : lines) {
        text += std::string(line.text) + "\n";
    }
    Load(text);
    const int width = m_view->m_charWidth;
    // ColumnX points a quarter of a character into the cell; taking that off gives the cell's left
    // edge, from which the offsets below count.
    const int left = ColumnX(0) - width / 4;
    for (int y = 0; y < 2; ++y) {
        for (const auto& word : lines[y].words) {
            for (int column = word.column; column < word.column + word.columns; ++column) {
                // The left edge, the middle and the right edge of the column's cell.
                for (const int offset : {1, width / 2, width - 1}) {
                    SCOPED_TRACE(testing::Message() << "line " << y << " column " << column
                                                    << " offset " << offset);
                    Doc().SetCursor(0, 3, false);
                    const int x = left + column * width + offset;
                    DoubleClick(x, LineY(y));
                    EXPECT_TRUE(Doc().m_selecting);
                    EXPECT_EQ(Anchor(), Position(word.start, y));
                    EXPECT_EQ(Cursor(), Position(word.end, y));
                }
            }
        }
    }
}

TEST_F(DocViewMouseTest, ThePointerIsAnIBeamOverTheTextOnly)
{
    const struct {
        const char* what;
        int x, y;
        int shape;
    } rows[] = {
        {"text", ColumnX(3), LineY(3), MouseCursorState::IBeam},
        {"gutter", m_view->m_left + 3, LineY(3), MouseCursorState::Arrow},
        {"vertical scroll bar", m_view->m_left + m_view->m_width - 5, LineY(3),
         MouseCursorState::Arrow},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        MoveMouse(row.x, row.y);
        // The shape is read after a frame has run with the mouse at its new place.
        Step();
        EXPECT_EQ(m_gui->m_cursor.m_shape, row.shape);
    }
}
