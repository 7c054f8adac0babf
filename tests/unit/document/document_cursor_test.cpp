#include "document/document.h"
#include "support/document_fixture.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

class DocumentCursorTest : public testing::Test, protected DocumentFixture
{
protected:
    Document m_doc;
};

TEST_F(DocumentCursorTest, ScreenColumnsAndIndexesAcrossTabs)
{
    // Tab size 4: "a\tbc\t" puts b at column 4 and the second tab over columns 6 and 7.
    ASSERT_TRUE(LoadText(m_doc, "a\tbc\tz\n"));
    const struct {
        int index, column;
    } columns[] = {{0, 0}, {1, 1}, {2, 4}, {3, 5}, {4, 6}, {5, 8}, {6, 9}, {8, 11}};
    for (const auto& item : columns) {
        EXPECT_EQ(m_doc.GetScreenColumn(item.index, 0, 4), item.column) << "index " << item.index;
    }
    const struct {
        int column, index, remainder;
    } indexes[] = {{0, 0, 0}, {1, 1, 0}, {2, 1, 1}, {3, 1, 2}, {4, 2, 0},
                   {7, 4, 1}, {8, 5, 0}, {11, 8, 0}, {-3, 0, 0}};
    for (const auto& item : indexes) {
        int remainder = -1;
        EXPECT_EQ(m_doc.GetIndexForScreenColumn(item.column, 0, 4, &remainder), item.index)
            << "column " << item.column;
        EXPECT_EQ(remainder, item.remainder) << "column " << item.column;
    }
}

// "\t" (4), "é" (2 bytes, 1 column), "日" (3 bytes, 2 columns), "e" + U+0301 (a combining mark,
// 0 columns), "\xFF" (invalid: 1 byte, 1 column), then "z".
TEST_F(DocumentCursorTest, Utf8CharactersTakeTheirColumnsAndAreNeverSplit)
{
    ASSERT_TRUE(LoadText(m_doc, "\t\xC3\xA9\xE6\x97\xA5" "e\xCC\x81\xFF" "z"));
    m_doc.m_encoding = Document::Encoding::Utf8;
    const struct {
        int index, column;
    } columns[] = {{0, 0}, {1, 4}, {3, 5}, {6, 7}, {9, 8}, {10, 9}, {11, 10}, {13, 12}};
    for (const auto& item : columns) {
        EXPECT_EQ(m_doc.GetScreenColumn(item.index, 0, 4), item.column) << "index " << item.index;
    }
    const struct {
        int column, index, remainder;
    } indexes[] = {{3, 0, 3}, {4, 1, 0}, {5, 3, 0}, {6, 3, 1}, {7, 6, 0},
                   {8, 9, 0}, {9, 10, 0}, {10, 11, 0}, {12, 13, 0}};
    for (const auto& item : indexes) {
        int remainder = -1;
        EXPECT_EQ(m_doc.GetIndexForScreenColumn(item.column, 0, 4, &remainder), item.index)
            << "column " << item.column;
        EXPECT_EQ(remainder, item.remainder) << "column " << item.column;
    }
    // Steps and the cursor never stop inside a character; an invalid byte is one of its own.
    const struct {
        int x, next, prev, start;
    } steps[] = {{1, 3, 0, 1}, {2, 3, 1, 1}, {4, 6, 3, 3}, {6, 9, 3, 6},
                 {7, 9, 6, 6}, {8, 9, 6, 6}, {9, 10, 6, 9}, {10, 11, 9, 10}};
    for (const auto& item : steps) {
        EXPECT_EQ(m_doc.NextCharX(item.x, 0), item.next) << "x " << item.x;
        EXPECT_EQ(m_doc.PrevCharX(item.x, 0), item.prev) << "x " << item.x;
        EXPECT_EQ(m_doc.CharStartX(item.x, 0), item.start) << "x " << item.x;
        m_doc.SetCursor(item.x, 0, false);
        EXPECT_EQ(m_doc.m_cursorX, item.start) << "x " << item.x;
    }
    // Read as Windows-1252 the same bytes are one character and one column each.
    m_doc.m_encoding = Document::Encoding::Windows1252;
    EXPECT_EQ(m_doc.GetScreenColumn(13, 0, 4), 16);
    EXPECT_EQ(m_doc.NextCharX(1, 0), 2);
    EXPECT_EQ(m_doc.PrevCharX(9, 0), 8);
    m_doc.SetCursor(2, 0, false);
    EXPECT_EQ(m_doc.m_cursorX, 2);
}

TEST_F(DocumentCursorTest, TheCursorSetterStartsExtendsAndEndsTheSelection)
{
    ASSERT_TRUE(LoadText(m_doc, "first\nsecond line\nend"));
    m_doc.SetCursor(2, 0, false);
    m_doc.SetCursor(99, 1, true);  // clamped to the line end, anchored at the old cursor
    EXPECT_EQ(m_doc.m_cursorX, 11);
    EXPECT_TRUE(m_doc.m_selecting);
    EXPECT_EQ(m_doc.m_selectionStartX, 2);
    EXPECT_EQ(m_doc.m_selectionStartY, 0);
    EXPECT_EQ(m_doc.GetSelectionLength(4), 3 + 1 + 11);

    m_doc.SetCursor(2, 0, true);  // back on the anchor: no selection
    EXPECT_FALSE(m_doc.m_selecting);
    m_doc.SetCursor(1, 2, true);
    m_doc.SetCursor(0, 0, false);
    EXPECT_FALSE(m_doc.m_selecting);

    // Column mode keeps an index past the end, except the largest one meaning the end.
    m_doc.m_columnMode = true;
    m_doc.SetCursor(9, 0, false);
    EXPECT_EQ(m_doc.m_cursorX, 9);
    m_doc.SetCursor(INT_MAX, 0, false);
    EXPECT_EQ(m_doc.m_cursorX, 5);
}

TEST_F(DocumentCursorTest, AColumnBlockSpansItsScreenColumnsWhicheverWayItWasDrawn)
{
    ASSERT_TRUE(LoadText(m_doc, "\tabc\nabcdefgh\n"));
    m_doc.m_columnMode = true;
    // From column 6 on line 1 up to column 4 (the 'a' after the tab) on line 0.
    m_doc.SetCursor(6, 1, false);
    m_doc.SetCursor(1, 0, true);
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    ASSERT_TRUE(m_doc.GetSelectionBlock(&x1, &y1, &x2, &y2, 4));
    EXPECT_EQ(y1, 0);
    EXPECT_EQ(y2, 1);
    EXPECT_EQ(m_doc.GetScreenColumn(x1, y1, 4), 4);
    EXPECT_EQ(m_doc.GetScreenColumn(x2, y2, 4), 6);

    // The same index on both lines: a cursor on each line between them.
    m_doc.SetCursor(6, 0, true);
    EXPECT_TRUE(m_doc.HasColumnCursor());
    m_doc.SetCursor(6, 1, true);
    EXPECT_FALSE(m_doc.m_selecting);  // the anchor was reached
    EXPECT_FALSE(m_doc.HasColumnCursor());
}

TEST_F(DocumentCursorTest, AColumnBlocksLengthCountsTheBytesInsideItOnEachLine)
{
    const struct {
        const char* text;
        int anchorX, anchorY, cursorX, cursorY;
        int length;
    } rows[] = {
        {"aaa\nbbb\nccc", 0, 0, 3, 2, 9},
        {"aaa\nbbb\nccc", 3, 0, 0, 2, 9},  // drawn from the top-right corner
        {"abcdef\nab\n\nabcdef", 1, 0, 4, 3, 3 + 1 + 0 + 3},  // short and empty lines
        // Columns 2 to 6: a tab cut by the left edge counts, and so do the bytes of a
        // character of two.
        {"abcdefgh\na\tbc\nab\xc3\xa9" "def", 2, 0, 7, 2, 4 + 3 + 5},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        Document doc;
        ASSERT_TRUE(LoadText(doc, row.text));
        doc.m_columnMode = true;
        doc.SetCursor(row.anchorX, row.anchorY, false);
        doc.SetCursor(row.cursorX, row.cursorY, true);
        EXPECT_EQ(doc.GetSelectionLength(4), row.length);
    }
}

TEST_F(DocumentCursorTest, BlankLinesHoldOnlySpacesAndTabs)
{
    ASSERT_TRUE(LoadText(m_doc, "\n \t \n  x\n"));
    EXPECT_TRUE(m_doc.IsBlankLine(0));
    EXPECT_TRUE(m_doc.IsBlankLine(1));
    EXPECT_FALSE(m_doc.IsBlankLine(2));
    EXPECT_EQ(m_doc.GetCharAt(2, 2), 'x');
    EXPECT_EQ(m_doc.GetCharAt(3, 2), '\0');
    EXPECT_EQ(m_doc.GetCharAt(-1, 2), '\0');
}

}  // namespace

// Double-click words and brace matching over UTF-8 text: letters of any script are word
// characters, punctuation and pictures are not, and multibyte text never looks like a brace.
TEST_F(DocumentCursorTest, Utf8WordsAndBraces)
{
    // "naïve café→日本語 😀x (é)"
    ASSERT_TRUE(LoadText(m_doc, "na\xC3\xAFve caf\xC3\xA9\xE2\x86\x92\xE6\x97\xA5\xE6\x9C\xAC"
                                "\xE8\xAA\x9E \xF0\x9F\x98\x80x (\xC3\xA9)"));
    const struct {
        int x;
        const char* word;
    } words[] = {
        {0, "na\xC3\xAFve"},
        {3, "na\xC3\xAFve"},  // inside the ï
        {7, "caf\xC3\xA9"},
        {12, ""},  // the arrow
        {15, "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E"},
        {25, ""},  // the emoji
    };
    for (const auto& row : words) {
        EXPECT_EQ(m_doc.GetWordAt(row.x, 0), row.word) << "x " << row.x;
    }
    EXPECT_EQ(m_doc.GetWordStart(19, 0), 15);
    EXPECT_EQ(m_doc.GetWordEnd(15, 0), 24);
    int outX = 0;
    int outY = 0;
    ASSERT_TRUE(m_doc.FindMatchingBrace(31, 0, &outX, &outY, 1));
    EXPECT_EQ(outX, 34);
    // Read as Windows-1252 the bytes above 0x7F are no letters, as before.
    m_doc.m_encoding = Document::Encoding::Windows1252;
    EXPECT_EQ(m_doc.GetWordAt(0, 0), "na");
}
