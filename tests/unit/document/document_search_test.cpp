/*
 * Tests for finding and reading text in a document: matches in one line and across lines, matching
 * braces, words and ranges, and the whole-word rule of MatchInLine. Apart from the one on words
 * and ranges, the tests run a table of rows through a single call. The pattern searches return a
 * count and write the match's start to offsets[0], which is read only when the count is above
 * zero; -1 stands for no match.
 */
#include "lib/regex.h"
#include "support/document_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

class DocumentSearchTest : public testing::Test, protected DocumentFixture
{
protected:
    // The start of the match in line y, or -1.
    int FindIn(const char* pattern, int y, int startX, bool backwards, bool wholeWord)
    {
        // EXPECT and not ASSERT below: a failing ASSERT returns without a value, which a function
        // returning int cannot do.
        Regex regex;
        EXPECT_TRUE(regex.Compile(pattern, false));
        int offsets[Regex::kOffsetCount];
        const int count = m_document.FindInLine(regex, y, startX, backwards, wholeWord,
                                                Regex::kOffsetCount, offsets);
        return count > 0 ? offsets[0] : -1;
    }

    Document m_document;
};

}  // namespace

TEST_F(DocumentSearchTest, FindInLineForwardsBackwardsAndWholeWords)
{
    ASSERT_TRUE(LoadText(m_document, "abcabc\nconcat cat\ncats\nx_cat cat_ (cat)"));
    struct Row {
        const char* pattern;
        int y, startX;
        bool backwards, wholeWord;
        int expected;
    };
    const Row rows[] = {
        {"abc", 0, 0, false, false, 0},
        {"abc", 0, 1, false, false, 3},
        {"abc", 0, 6, true, false, 3},
        {"abc", 0, 3, true, false, 0},
        {"abc", 0, 0, true, false, -1},
        {"cat", 1, 0, false, true, 7},
        {"cat", 1, 0, false, false, 3},
        {"cat", 2, 0, false, true, -1},
        {"cat", 3, 0, false, true, 12},
        {"cat", 3, 17, true, true, 12},
        {"cat", 1, 99, true, false, 7},  // a start past the end means the end
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.pattern) + " line " + std::to_string(row.y) + " from " +
                     std::to_string(row.startX));
        EXPECT_EQ(FindIn(row.pattern, row.y, row.startX, row.backwards, row.wholeWord),
                  row.expected);
    }
}

TEST_F(DocumentSearchTest, FindWalksLinesWithoutWrapping)
{
    ASSERT_TRUE(LoadText(m_document, "one\ntwo needle\nthree\nneedle four"));
    Regex regex;
    ASSERT_TRUE(regex.Compile("NEEDLE", true));
    int offsets[Regex::kOffsetCount];
    struct Row {
        int startX, startY;
        bool backwards;
        int foundX, foundY;
    };
    const Row rows[] = {
        {0, 0, false, 4, 1},  {5, 1, false, 0, 3}, {1, 3, false, -1, -1},
        {-1, 2, true, 4, 1},  {0, 1, true, -1, -1}, {-1, 3, true, 0, 3},
    };
    for (const Row& row : rows) {
        int foundY = -1;
        const int count = m_document.Find(regex, row.startX, row.startY, row.backwards, false,
                                          Regex::kOffsetCount, offsets, &foundY);
        EXPECT_EQ(count > 0 ? offsets[0] : -1, row.foundX) << row.startX << "," << row.startY;
        EXPECT_EQ(count > 0 ? foundY : -1, row.foundY) << row.startX << "," << row.startY;
    }
}

TEST_F(DocumentSearchTest, MatchingBraceWithinTheLineLimit)
{
    ASSERT_TRUE(LoadText(m_document, "f(a(b)c)\n{\n  [x]\n}"));
    struct Row {
        int x, y, maxLines;
        bool found;
        int outX, outY;
    };
    // Nested pairs are counted, so the outer bracket at 1 pairs with 7 and not with 5. The brace
    // at (0, 3) has its partner two lines up, out of reach for a limit of 2.
    const Row rows[] = {
        {1, 0, 1, true, 7, 0},  {3, 0, 1, true, 5, 0},   {7, 0, 1, true, 1, 0},
        {0, 3, 10, true, 0, 1}, {0, 3, 2, false, 0, 0},  {0, 1, 1, false, 0, 0},
        {2, 2, 1, true, 4, 2},
    };
    for (const Row& row : rows) {
        int outX = 0, outY = 0;
        EXPECT_EQ(m_document.FindMatchingBrace(row.x, row.y, &outX, &outY, row.maxLines), row.found)
            << row.x << "," << row.y;
        if (row.found) {
            EXPECT_EQ(std::make_pair(outX, outY), std::make_pair(row.outX, row.outY));
        }
    }
}

TEST_F(DocumentSearchTest, WordsAndTextRanges)
{
    ASSERT_TRUE(LoadText(m_document, "int my_value = 42;\nsecond line\nend"));
    EXPECT_EQ(m_document.GetWordAt(6, 0), "my_value");
    EXPECT_EQ(m_document.GetWordAt(16, 0), "42");
    EXPECT_EQ(m_document.GetWordAt(3, 0), "");  // a space
    EXPECT_EQ(m_document.GetWordAt(2, 2), "end");  // the last word of a line
    // Column 18 is the line's end, where no word starts. Column 13 is the '=': from a column
    // outside a word, the end is that column.
    EXPECT_EQ(m_document.GetWordStart(18, 0), -1);
    EXPECT_EQ(m_document.GetWordEnd(13, 0), 13);

    // The end column is exclusive, and lines are joined with nothing between them. A line past the
    // last or a negative column gives an empty string.
    EXPECT_EQ(m_document.GetText(4, 0, 12, 0), "my_value");
    EXPECT_EQ(m_document.GetText(15, 0, 3, 2), "42;second lineend");
    EXPECT_EQ(m_document.GetText(0, 0, 1, 3), "");
    EXPECT_EQ(m_document.GetText(-1, 0, 1, 0), "");
}

TEST(MatchInLine, WholeWordsByCharacterInUtf8AndByByteOtherwise)
{
    struct Row {
        const char* pattern;
        Regex::Text text;
        const char* line;
        int expected;  // the match's start, or -1
    };
    // The split literals keep a hex escape from taking in the letters c, a and f, which are hex
    // digits too.
    const Row rows[] = {
        // A non-ASCII letter or combining mark continues a word in UTF-8; an invalid byte or a
        // symbol does not.
        {"caf", Regex::Text::Utf8, "caf\xC3\xA9 caf", 6},
        {"cafe", Regex::Text::Utf8, "cafe\xCC\x81 cafe", 7},
        {"caf", Regex::Text::Utf8, "caf\xFF", 0},
        {"caf", Regex::Text::Utf8, "\xE2\x82\xAC" "caf\xE2\x82\xAC", 3},
        {"\\w+", Regex::Text::Utf8, "\xC3\xA9t\xC3\xA9", 0},
        // After a rejected match the next try starts at the next character, not inside this one.
        {"\\S", Regex::Text::Utf8, "\xC3\xA9\xC3\xA9 x", 5},
        // In single bytes a byte from 0x80 up is never a letter.
        {"caf", Regex::Text::Bytes, "caf\xC3\xA9 caf", 0},
        {"caf", Regex::Text::Bytes, "\xE9" "caf", 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.pattern) + " in " + row.line);
        Regex regex;
        ASSERT_TRUE(regex.Compile(row.pattern, false, false, row.text));
        int offsets[Regex::kOffsetCount];
        const int length = static_cast<int>(std::strlen(row.line));
        const int result =
            MatchInLine(regex, row.line, length, 0, offsets, Regex::kOffsetCount, true);
        EXPECT_EQ(result > 0 ? offsets[0] : -1, row.expected);
    }
}
