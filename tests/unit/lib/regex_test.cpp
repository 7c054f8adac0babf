#include "lib/regex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using namespace std::string_view_literals;

// Any negative result other than kNoMatch.
constexpr int kEngineError = -1000;
// Written into the offsets before each call, to see which ones Execute leaves alone.
constexpr int kUntouched = 12345;

void ExpectResult(int result, int expected)
{
    if (expected == kEngineError) {
        EXPECT_LT(result, 0);
        EXPECT_NE(result, Regex::kNoMatch);
    } else {
        EXPECT_EQ(result, expected);
    }
}

}  // namespace

TEST(Regex, ExecuteResultsAndOffsets)
{
    struct Case {
        const char* pattern;
        bool caseless;
        std::string_view text;
        int start;
        int expected;
        std::vector<int> pairs;  // the leading offsets; the rest of the first two thirds read -1
    };
    const Case cases[] = {
        {"needle", false, "hay needle hay", 0, 1, {4, 10}},
        {"NeEdLe", true, "hay needle hay", 0, 1, {4, 10}},
        {"NEEDLE", false, "hay needle hay", 0, Regex::kNoMatch, {}},
        {"z", false, "abc", 0, Regex::kNoMatch, {}},
        // Pair count is 1 + the highest group that took part; groups that did not read -1.
        {"(a)(b)?(c)", false, "ac", 0, 4, {0, 2, 0, 1, -1, -1, 1, 2}},
        {"(a)(x)?", false, "a", 0, 2, {0, 1, 0, 1, -1, -1}},
        {"(a)(b)(c)(d)(e)(f)(g)(h)(i)", false, "abcdefghi", 0, 10,
         {0, 9, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9}},
        // Ten groups that all take part do not fit in ten pairs: 0, with the pairs that fit.
        {"(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)", false, "abcdefghij", 0, 0,
         {0, 10, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9}},
        {"(a)(b)(x)?(x)?(x)?(x)?(x)?(x)?(x)?(x)?", false, "ab", 0, 3, {0, 2, 0, 1, 1, 2}},
        // The start is an offset into the whole text: anchors and look-behind still see before it.
        {"ab", false, "ab ab", 1, 1, {3, 5}},
        {"^ab", false, "ab ab", 3, Regex::kNoMatch, {}},
        {"(?<=x)y", false, "xy", 1, 1, {1, 2}},
        {"a", false, "abc", 3, Regex::kNoMatch, {}},
        {"", false, "abc", 3, 1, {3, 3}},
        {"x*", false, "abc", 0, 1, {0, 0}},
        {"a", false, "abc", 4, kEngineError, {}},
        {"a", false, "abc", -1, kEngineError, {}},
        // The length is explicit: NULs are ordinary bytes.
        {"def", false, "abc\0def"sv, 0, 1, {4, 7}},
        {"b.c", false, "ab\0c"sv, 0, 1, {1, 4}},
        {"\\x00+", false, "a\0\0b"sv, 0, 1, {1, 3}},
        {"d", false, std::string_view("abcd", 3), 0, Regex::kNoMatch, {}},
        {"", false, std::string_view("abcd", 0), 0, 1, {0, 0}},
        // Bytes from 0x80 up are single characters, never UTF-8 sequences.
        {"[\\x80-\\xFF]", false, "ab\xC3\xA9", 0, 1, {2, 3}},
        {"\xE9", true, "caf\xE9", 0, 1, {3, 4}},
        {".", false, "\xFF", 0, 1, {0, 1}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(std::string(row.pattern) + " in \"" + std::string(row.text) + "\" from " +
                     std::to_string(row.start));
        Regex regex;
        ASSERT_TRUE(regex.Compile(row.pattern, row.caseless)) << regex.ErrorText();

        int offsets[Regex::kOffsetCount];
        std::fill(std::begin(offsets), std::end(offsets), kUntouched);
        const int result = regex.Execute(row.text.data(), static_cast<int>(row.text.size()),
                                         row.start, offsets, Regex::kOffsetCount);
        ExpectResult(result, row.expected);

        if (result >= 0) {
            for (int i = 0; i < Regex::kOffsetCount * 2 / 3; ++i) {
                const int expected = i < static_cast<int>(row.pairs.size()) ? row.pairs[i] : -1;
                EXPECT_EQ(offsets[i], expected) << "offset " << i;
            }
        }
        for (int i = Regex::kOffsetCount * 2 / 3; i < Regex::kOffsetCount; ++i) {
            EXPECT_EQ(offsets[i], kUntouched) << "offset " << i;
        }
    }
}

TEST(Regex, OffsetArraySizeMayChangeBetweenCalls)
{
    Regex regex;
    ASSERT_TRUE(regex.Compile("(a)(b)", false));
    int offsets[Regex::kOffsetCount];

    EXPECT_EQ(regex.Execute("ab", 2, 0, offsets, 3), 0);
    EXPECT_EQ(offsets[0], 0);
    EXPECT_EQ(offsets[1], 2);

    EXPECT_EQ(regex.Execute("ab", 2, 0, offsets, 6), 0);
    EXPECT_EQ(regex.Execute("ab", 2, 0, offsets, 9), 3);
    EXPECT_EQ(regex.Execute("ab", 2, 0, offsets, Regex::kOffsetCount), 3);
    EXPECT_EQ(offsets[4], 1);
    EXPECT_EQ(offsets[5], 2);
}

TEST(Regex, CompileErrorsGiveTextAndOffset)
{
    const char* patterns[] = {"a(b", "a)b", "[a", "*a", "a{2,1}", "(?<n>a)(?<n>b)", "\\", "(*UTF)\xE9"};
    for (const char* pattern : patterns) {
        SCOPED_TRACE(pattern);
        Regex regex;
        EXPECT_FALSE(regex.Compile(pattern, false));
        EXPECT_FALSE(regex.IsCompiled());
        EXPECT_GT(std::strlen(regex.ErrorText()), 0u);
        EXPECT_GE(regex.ErrorOffset(), 0);
        EXPECT_LE(regex.ErrorOffset(), static_cast<int>(std::strlen(pattern)));

        int offsets[Regex::kOffsetCount];
        ExpectResult(regex.Execute("a(b", 3, 0, offsets, Regex::kOffsetCount), kEngineError);
    }
}

TEST(Regex, UncompiledExecuteIsAnError)
{
    Regex regex;
    EXPECT_FALSE(regex.IsCompiled());
    int offsets[Regex::kOffsetCount];
    ExpectResult(regex.Execute("abc", 3, 0, offsets, Regex::kOffsetCount), kEngineError);
}

TEST(Regex, RecompileReplacesCodeAndError)
{
    Regex regex;
    int offsets[Regex::kOffsetCount];

    ASSERT_FALSE(regex.Compile("a(b", false));
    ASSERT_TRUE(regex.Compile("b", false));
    EXPECT_TRUE(regex.IsCompiled());
    EXPECT_STREQ(regex.ErrorText(), "");
    EXPECT_EQ(regex.ErrorOffset(), 0);
    EXPECT_EQ(regex.Execute("ab", 2, 0, offsets, Regex::kOffsetCount), 1);
    EXPECT_EQ(offsets[0], 1);

    // More groups than the previous pattern had.
    ASSERT_TRUE(regex.Compile("(a)(b)(c)", false));
    EXPECT_EQ(regex.Execute("abc", 3, 0, offsets, Regex::kOffsetCount), 4);
    EXPECT_EQ(offsets[6], 2);
    EXPECT_EQ(offsets[7], 3);

    // Case-blindness goes with each compile.
    ASSERT_TRUE(regex.Compile("B", true));
    EXPECT_EQ(regex.Execute("ab", 2, 0, offsets, Regex::kOffsetCount), 1);
    ASSERT_TRUE(regex.Compile("B", false));
    EXPECT_EQ(regex.Execute("ab", 2, 0, offsets, Regex::kOffsetCount), Regex::kNoMatch);

    // A failed compile leaves nothing of the old pattern behind.
    ASSERT_FALSE(regex.Compile("[", false));
    EXPECT_FALSE(regex.IsCompiled());
    ExpectResult(regex.Execute("B", 1, 0, offsets, Regex::kOffsetCount), kEngineError);
}

TEST(Regex, Utf8TextMatchesWholeCharacters)
{
    struct Case {
        const char* pattern;
        bool caseless;
        std::string_view text;
        int start;
        int begin;  // the match, or -1 for none
        int end;
    };
    const Case cases[] = {
        {"caf.", false, "caf\xC3\xA9!", 0, 0, 5},
        {"^.$", false, "\xE2\x82\xAC", 0, 0, 3},
        {"^.{4}$", false, "\xF0\x9F\x98\x80", 0, -1, -1},
        {"\xC3\x89t\xC3\xA9", true, "l'\xC3\xA9T\xC3\x89", 0, 2, 7},
        {"\\w+", false, "-- na\xC3\xAFve --", 0, 3, 9},
        {"\\bve\\b", false, "na\xC3\xAFve ve", 0, 7, 9},
        {"[^a]", false, "\xC3\xA9", 0, 0, 2},
        // A start inside a character moves on to the next one.
        {".", false, "\xC3\xA9x", 1, 2, 3},
        // Invalid bytes match nothing, not even "." or a negated class, and stop no other match.
        {".", false, "\xE9z", 0, 1, 2},
        {"a[^x]c", false, "a\xE9" "c abc", 0, 4, 7},
        {"caf", false, "\xFF" "caf\xC3", 0, 1, 4},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(std::string(row.pattern) + " in \"" + std::string(row.text) + "\"");
        Regex regex;
        ASSERT_TRUE(regex.Compile(row.pattern, row.caseless, false, Regex::Text::Utf8))
            << regex.ErrorText();
        EXPECT_TRUE(regex.IsUtf8());
        int offsets[Regex::kOffsetCount];
        const int result = regex.Execute(row.text.data(), static_cast<int>(row.text.size()),
                                         row.start, offsets, Regex::kOffsetCount);
        if (row.begin < 0) {
            EXPECT_EQ(result, Regex::kNoMatch);
        } else {
            ASSERT_EQ(result, 1);
            EXPECT_EQ(offsets[0], row.begin);
            EXPECT_EQ(offsets[1], row.end);
        }
    }

    // A pattern that is not UTF-8, and a byte escape that would split a character, do not
    // compile for UTF-8 text; in byte text the same bytes are characters.
    for (const char* pattern : {"caf\xE9", "\\C"}) {
        SCOPED_TRACE(pattern);
        Regex regex;
        EXPECT_FALSE(regex.Compile(pattern, false, false, Regex::Text::Utf8));
        EXPECT_GT(std::strlen(regex.ErrorText()), 0u);
        EXPECT_TRUE(regex.Compile(pattern, false));
        EXPECT_FALSE(regex.IsUtf8());
    }
}
