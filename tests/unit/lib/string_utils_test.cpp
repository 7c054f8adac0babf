/*
 * Runs the string helpers over tables of inputs, so most tests are one loop that compares a call's
 * result with its row. SCOPED_TRACE names the row in any failure, since the loop body is shared by
 * all of them. StrDup and EscapeRegex return arrays the caller must free, which the tests hand to
 * unique_ptr<char[]>, while GlobToRegex and FormatWithThousands write into a buffer the caller
 * supplies. No state passes from one test to the next, so new rows can be added in any order.
 */
#include "lib/string_utils.h"

#include "lib/debug_utils.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <memory>
#include <string>

TEST(StrDup, CopiesIntoNewArrayAndPassesNullThrough)
{
    const char original[] = "bookmarks";
    // The char[] form of unique_ptr releases with delete[], which matches an array made with
    // new[]; plain unique_ptr<char> would be undefined behaviour here.
    std::unique_ptr<char[]> copy(StrDup(original));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy.get(), original);
    EXPECT_STREQ(copy.get(), "bookmarks");

    std::unique_ptr<char[]> empty(StrDup(""));
    ASSERT_NE(empty, nullptr);
    EXPECT_STREQ(empty.get(), "");

    // A null result owns nothing, so it can be compared without a smart pointer.
    EXPECT_EQ(StrDup(nullptr), nullptr);
}

TEST(CharacterClasses, SpaceAndWordCharacters)
{
    struct Case {
        char c;
        bool space;
        bool word;
    };
    // The terminating NUL and the byte 0xE9 belong to neither class. Where char is signed, 0xE9
    // arrives as a negative value, so a lookup indexed by the raw char would go wrong on that row.
    const Case cases[] = {
        {' ', true, false},  {'\t', true, false},  {'\r', true, false},
        {'a', false, true},  {'Z', false, true},   {'7', false, true},
        {'_', false, true},  {'.', false, false},  {'-', false, false},
        {'\0', false, false}, {'\xE9', false, false},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(static_cast<int>(row.c));
        EXPECT_EQ(IsSpace(row.c), row.space);
        EXPECT_EQ(IsWordChar(row.c), row.word);
    }
}

TEST(StringNoCase, PrefixAndEqualityIgnoreCase)
{
    // One pair of strings feeds both functions: "expected" is the prefix answer and "equal" the
    // whole-string answer. "Untitled" with "UNT" separates them, being a prefix match but not
    // equal. The empty prefix matches any text here, yet equals just the empty one.
    struct Case {
        const char* text;
        const char* prefix;
        bool expected;
        bool equal;
    };
    const Case cases[] = {
        {"Untitled", "UNT", true, false},  {"Untitled", "untitled", true, true},
        {"Untitled", "Unx", false, false}, {"Un", "Untitled", false, false},
        {"Untitled", "", true, false},     {"", "", true, true},
        {"", "a", false, false},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(std::string(row.text) + " / " + row.prefix);
        EXPECT_EQ(StringStartsWithNoCase(row.text, row.prefix), row.expected);
        EXPECT_EQ(StringEqualsNoCase(row.text, row.prefix), row.equal);
    }
}

TEST(IsWordBoundary, BetweenCharacterAndTextAtIndex)
{
    struct Case {
        char c;
        const char* text;
        int index;
        bool expected;
    };
    // A boundary lies where the class changes between word character, space and punctuation, so
    // '.' against ',' is none although the characters differ. An index outside the text counts as
    // a boundary: for "ab" that is 2, 9 and -1.
    const Case cases[] = {
        {'a', "x_y", 1, false},  // letter, underscore
        {'a', "x.y", 1, true},   // letter, full stop
        {'.', "x,y", 1, false},  // punctuation on both sides
        {' ', "a  b", 2, false}, // two spaces
        {'a', "a b", 1, true},   // word, then space
        {'.', "a b", 1, true},   // punctuation, then space
        {' ', "a b", 2, true},   // space, then word
        {'a', "ab", 2, true},    // index at the end
        {'a', "ab", 9, true},    // index past the end
        {'a', "ab", -1, true},   // negative index
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(std::string(1, row.c) + " / " + row.text + " @ " + std::to_string(row.index));
        EXPECT_EQ(IsWordBoundary(row.c, row.text, row.index), row.expected);
    }
}

TEST(EscapeRegex, EscapesTheThirteenSpecialsOnly)
{
    struct Case {
        const char* text;
        const char* expected;
    };
    // A closing brace and a hyphen stay as they are: "x{2}-y" gains a single backslash, before the
    // opening brace.
    const Case cases[] = {
        {"a.b", "a\\.b"},
        {"^[]()?{$.*+|\\", "\\^\\[\\]\\(\\)\\?\\{\\$\\.\\*\\+\\|\\\\"},
        {"x{2}-y", "x\\{2}-y"},
        {"plain text", "plain text"},
        {"", ""},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.text);
        std::unique_ptr<char[]> escaped(EscapeRegex(row.text));
        EXPECT_STREQ(escaped.get(), row.expected);
    }
}

TEST(GlobToRegex, ConvertsStarAndFullStopAndCutsToBufferSize)
{
    struct Case {
        const char* glob;
        int outSize;
        const char* expected;
    };
    // The size includes the NUL. "*.txt" turns into seven characters, so 8 bytes hold it all and 7
    // lose the final "t". A two-character replacement is written whole or dropped: in 3 bytes, "a"
    // leaves room for one more character, too little for the pair.
    const Case cases[] = {
        {"*.txt", 64, ".*\\.txt"},
        {"file?.c", 64, "file?\\.c"},
        {"", 64, ""},
        {"*.txt", 8, ".*\\.txt"},  // exactly fits with its NUL
        {"*.txt", 7, ".*\\.tx"},
        {"a*", 3, "a"},  // ".*" would not fit whole
        {"a.", 3, "a"},  // nor would "\."
        {"abc", 1, ""},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(std::string(row.glob) + " in " + std::to_string(row.outSize));
        // Must stay larger than the greatest outSize, 64, because the byte just after the stated
        // size is read as a guard.
        char out[80];
        memset(out, 'X', sizeof(out));
        GlobToRegex(row.glob, out, row.outSize);
        EXPECT_STREQ(out, row.expected);
        // The 'X' fill makes this a real check: with size 64 and a short result, the last byte is
        // zero because the function wrote it, not merely because the text ended there.
        EXPECT_EQ(out[row.outSize - 1], '\0');
        EXPECT_EQ(out[row.outSize], 'X') << "wrote past the buffer";
    }
}

TEST(FormatWithThousands, GroupsDigitsInThrees)
{
    struct Case {
        int value;
        const char* expected;
    };
    // The minus sign does not count towards a group, so -999 has no comma. INT_MIN is included
    // because its magnitude does not fit in an int.
    const Case cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1,000"},
        {-999, "-999"},
        {-1000, "-1,000"},
        {123456, "123,456"},
        {-1234567, "-1,234,567"},
        {INT_MAX, "2,147,483,647"},
        {INT_MIN, "-2,147,483,648"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.value);
        // Exactly the longest result: "-2,147,483,648" is 14 characters, plus the NUL.
        char out[15];
        FormatWithThousands(out, row.value);
        EXPECT_STREQ(out, row.expected);
    }
}

TEST(ParseDecimal, ReadsLeadingNumberAndSaturates)
{
    struct Case {
        const char* text;
        int expected;
    };
    // Digits must follow the sign directly, so "- 5" gives 0, the same answer as text without a
    // number. 2147483648 is one above INT_MAX and is held there instead of wrapping to a negative
    // value.
    const Case cases[] = {
        {"42", 42},
        {"  -12x", -12},
        {"\t+7", 7},
        {"007", 7},
        {"abc", 0},
        {"", 0},
        {"-", 0},
        {"- 5", 0},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
        {"2147483648", INT_MAX},
        {"99999999999999999999999", INT_MAX},
        {"-99999999999999999999999", INT_MIN},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(ParseDecimal(row.text), row.expected);
    }
}
