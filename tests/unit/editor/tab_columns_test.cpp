#include "editor/tab_columns.h"

#include "document/document.h"
#include "support/document_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The view measures long lines with memchr jumps; every answer must be the Document's own.
TEST(TabColumnsTest, AnswersAsTheDocumentDoes)
{
    // Long lines put tabs, and characters of several bytes, where the search for the next tab
    // stops and goes on; combining marks take bytes but no columns.
    const std::string combining = [] {
        std::string marks;
        for (int i = 0; i < 200; ++i) {
            marks += "e\xCC\x81";
        }
        return marks;
    }();
    const std::string lines[] = {"", "plain", "\t", "\t\tx", "a\tbc\tdef\tg", "abcd\t", "\t a \t",
                                 std::string(300, 'a') + "\tb\t" + std::string(260, 'c'),
                                 std::string(255, 'a') + "\xC3\xA9\t" + std::string(257, 'b') + "\xE6\x97\xA5\tz",
                                 combining + "\t" + combining + "x\t"};
    DocumentFixture files;
    for (const std::string& line : lines) {
        Document document;
        ASSERT_TRUE(files.LoadText(document, line));
        for (int tabSize : {1, 3, 4, 8}) {
            SCOPED_TRACE("\"" + line + "\" tab " + std::to_string(tabSize));
            const int width = document.GetScreenColumn(static_cast<int>(line.size()), 0, tabSize);
            EXPECT_EQ(ScreenWidthOfLine(line, tabSize, document.m_encoding), width);
            for (int index = -1; index <= static_cast<int>(line.size()) + 2; ++index) {
                // The view gives a byte inside a character the character's column.
                const bool inside = index > 0 && index < static_cast<int>(line.size()) &&
                                    (static_cast<unsigned char>(line[index]) & 0xC0) == 0x80;
                if (inside) {
                    continue;
                }
                EXPECT_EQ(ScreenColumnOfIndex(line, index, tabSize, document.m_encoding),
                          document.GetScreenColumn(index, 0, tabSize))
                    << index;
            }
            for (int column = -1; column <= width + 2; ++column) {
                int start = 0;
                const int index =
                    IndexAtScreenColumn(line, column, tabSize, document.m_encoding, &start);
                EXPECT_EQ(index, document.GetIndexForScreenColumn(column, 0, tabSize)) << column;
                EXPECT_LE(start, std::max(column, 0));
                EXPECT_EQ(start, ScreenColumnOfIndex(line, index, tabSize, document.m_encoding)) << column;
            }
        }
    }
}

// UTF-8 lines: a character's bytes share its start column, a wide one takes two, a combining
// mark none, an invalid byte one; Windows-1252 counts every byte. columns[i] is the column of
// index i, and the last entry the line's width.
TEST(TabColumnsTest, Utf8CharactersTakeTheirColumns)
{
    using Encoding = Document::Encoding;
    const struct {
        std::string line;
        Encoding encoding;
        std::vector<int> columns;
    } rows[] = {
        {"caf\xC3\xA9!", Encoding::Utf8, {0, 1, 2, 3, 3, 4, 5}},
        {"caf\xC3\xA9!", Encoding::Windows1252, {0, 1, 2, 3, 4, 5, 6}},
        {"\xE6\x97\xA5x", Encoding::Utf8, {0, 0, 0, 2, 3}},
        {"\xF0\x9F\x98\x80\tx", Encoding::Utf8, {0, 0, 0, 0, 2, 4, 5}},
        {"e\xCC\x81\tx", Encoding::Utf8, {0, 1, 1, 1, 4, 5}},
        {"\xCE\xB1\t\xE6\x97\xA5\t", Encoding::Utf8, {0, 0, 1, 4, 4, 4, 6, 8}},
        {"\xE9\x80z", Encoding::Utf8, {0, 1, 2, 3}},
        {"\xF0\x9F\x98", Encoding::Utf8, {0, 1, 2, 3}},
        {"abcdefgh\xC3\xA9" "abcdefgh", Encoding::Utf8,
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17}},
    };
    const int tabSize = 4;
    for (const auto& row : rows) {
        SCOPED_TRACE("\"" + row.line + "\" " + (row.encoding == Encoding::Utf8 ? "UTF-8" : "1252"));
        const int length = static_cast<int>(row.line.size());
        ASSERT_EQ(row.columns.size(), row.line.size() + 1);
        EXPECT_EQ(ScreenWidthOfLine(row.line, tabSize, row.encoding), row.columns.back());
        EXPECT_EQ(ColumnAfter(row.line, 0, tabSize, row.encoding), row.columns.back());
        for (int index = 0; index <= length + 2; ++index) {
            // Past the end each index adds one column: "caf\xC3\xA9!" in UTF-8 has 6 bytes and 5
            // columns, so index 8 is column 7.
            const int expected = index <= length ? row.columns[static_cast<size_t>(index)]
                                                 : row.columns.back() + index - length;
            EXPECT_EQ(ScreenColumnOfIndex(row.line, index, tabSize, row.encoding), expected)
                << index;
        }
        // Each column belongs to the first index that starts at or before it and is not a
        // continuation of the same character.
        for (int column = 0; column <= row.columns.back() + 2; ++column) {
            // These defaults stand when no byte covers the column, that is, past the width:
            // "\xE6\x97\xA5x" has 4 bytes and 3 columns, so column 4 gives index 5, start 4.
            int expectedIndex = length + column - row.columns.back();
            int expectedStart = column;
            for (int index = 0; index < length; ++index) {
                const int start = row.columns[static_cast<size_t>(index)];
                const int end = row.columns[static_cast<size_t>(index) + 1];
                // Of a multibyte character only the last byte has a range that is not empty: with
                // columns 0, 0, 0, 2 the match is at index 2, and the walk below goes back to 0.
                if (column >= start && column < end) {
                    // The first byte of the character that covers the column.
                    expectedIndex = index;
                    // The continuation-byte check ends the walk at the character's own first byte.
                    // In "e\xCC\x81\tx" column 1 matches the tab at index 3 and stays there,
                    // though the mark's bytes share that column.
                    while (expectedIndex > 0 &&
                           row.columns[static_cast<size_t>(expectedIndex) - 1] == start &&
                           row.columns[static_cast<size_t>(expectedIndex)] == start &&
                           (static_cast<unsigned char>(row.line[static_cast<size_t>(expectedIndex)]) &
                            0xC0) == 0x80) {
                        --expectedIndex;
                    }
                    expectedStart = start;
                    break;
                }
            }
            // No expected start is negative, so a call that leaves this unwritten fails the check
            // below.
            int start = -1;
            EXPECT_EQ(IndexAtScreenColumn(row.line, column, tabSize, row.encoding, &start),
                      expectedIndex)
                << column;
            EXPECT_EQ(start, expectedStart) << column;
        }
    }
}
