// The matches the current document view marks after a search: found as the find bar searches,
// literal unless a regular expression is asked for, never empty, bounded per line.

#include "editor/search_marks.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Spans = std::vector<std::pair<int, int>>;

constexpr Document::Encoding kUtf8 = Document::Encoding::Utf8;

// Collects the matches as half-open pairs of byte offsets, in the order they are reported: "a.b"
// at offset 4 gives {4, 7}.
Spans Marked(const SearchMarks& marks, const std::string& line)
{
    Spans spans;
    marks.ForEachMatch(line, [&spans](int start, int end) { spans.emplace_back(start, end); });
    return spans;
}

}  // namespace

TEST(SearchMarks, MarkTheMatchesOfEachLine)
{
    struct Case {
        const char* find;
        bool regex;
        bool matchCase;
        bool wholeWord;
        const char* line;
        Spans expected;
    };
    // In the whole-word row an underscore counts as part of a word and a dot does not, so _foo is
    // passed over while foo in foo.bar gives {12, 15}. The pattern x* matches nothing in "ab" but
    // empty text, which is not marked.
    const Case cases[] = {
        {"a.b", false, false, false, "axb a.b A.B", {{4, 7}, {8, 11}}},
        {"a.b", true, true, false, "axb a.b A.B", {{0, 3}, {4, 7}}},
        {"foo", false, false, true, "foobar _foo foo.bar foo", {{12, 15}, {20, 23}}},
        {"x*", true, false, false, "ab", {}},
        {"x*", true, false, false, "axxb", {{1, 3}}},
        {"(", false, false, false, "f(a(b", {{1, 2}, {3, 4}}},
        {"a", false, false, false, "", {}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(std::string(row.find) + " in " + row.line);
        SearchMarks marks;
        ASSERT_TRUE(marks.Set(row.find, row.regex, row.matchCase, row.wholeWord, kUtf8));
        EXPECT_EQ(Marked(marks, row.line), row.expected);
    }
}

TEST(SearchMarks, NothingIsMarkedWithoutAUsableSearch)
{
    SearchMarks marks;
    EXPECT_TRUE(Marked(marks, "abc").empty());
    EXPECT_FALSE(marks.Set("", false, false, false, kUtf8));
    // As a regular expression "(" does not compile, while the table above takes it literally.
    EXPECT_FALSE(marks.Set("(", true, false, false, kUtf8));
    EXPECT_FALSE(marks.IsActive());
    ASSERT_TRUE(marks.Set("b", false, false, false, kUtf8));
    marks.Clear();
    EXPECT_TRUE(Marked(marks, "abc").empty());

    ASSERT_TRUE(marks.Set("a", false, false, false, kUtf8));
    // Without the bound this line would give 1000 spans, one for each character.
    EXPECT_EQ(Marked(marks, std::string(1000, 'a')).size(),
              static_cast<size_t>(SearchMarks::kMaxPerLine));
}

TEST(SearchMarks, MarkWholeCharactersInUtf8AndBytesInWindows1252)
{
    SearchMarks marks;
    ASSERT_TRUE(marks.Set("\xC3\x89", false, false, true, kUtf8));
    // É finds é because case is ignored. The é at both ends of été touches another letter, so only
    // the spans at 0 and 9 are whole words.
    EXPECT_EQ(Marked(marks, "\xC3\xA9 \xC3\xA9t\xC3\xA9 \xC3\x89"), (Spans{{0, 2}, {9, 11}}));
    ASSERT_TRUE(marks.Set(".", true, false, false, kUtf8));
    // The byte FF is not valid UTF-8 and is skipped, so z is found at offset 3.
    EXPECT_EQ(Marked(marks, "\xC3\xA9\xFFz"), (Spans{{0, 2}, {3, 4}}));
    ASSERT_TRUE(marks.Set(".", true, false, false, Document::Encoding::Windows1252));
    EXPECT_EQ(Marked(marks, "\xC3\xA9"), (Spans{{0, 1}, {1, 2}}));
}
