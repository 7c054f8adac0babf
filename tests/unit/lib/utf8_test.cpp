/*
 * Checks decoding, encoding, validation, character steps, column widths and word classification of
 * UTF-8 text. Decoding is the base: each valid row is also encoded again and must give the same
 * bytes. Malformed input is not an error but a sequence of single bytes, a rule that the stepping
 * test relies on too.
 */
#include "lib/utf8.h"
#include "lib/word_chars.h"

#include <gtest/gtest.h>

#include <cstdint>

#include <string>
#include <vector>

TEST(Utf8, DecodingTakesShortestSequencesAndLeavesEveryOtherByteAlone)
{
    struct Case {
        std::string bytes;
        char32_t codePoint;
        int length;
        bool valid;
    };
    // An invalid row reports its first byte as the code point and a length of 1, however many
    // bytes follow. For E0 80 AF that is 0xE0 and 1, so a caller moves on by one byte and tries
    // again.
    const Case cases[] = {
        {"a", 'a', 1, true},
        {"\xC3\xA9", 0xE9, 2, true},              // é
        {"\xE2\x82\xAC", 0x20AC, 3, true},        // €
        {"\xF0\x9F\x98\x80", 0x1F600, 4, true},   // an emoji
        {"\xC3", 0xC3, 1, false},                 // cut short
        {"\xC3(", 0xC3, 1, false},                // not followed by a continuation byte
        {"\x80", 0x80, 1, false},                 // a continuation byte alone
        {"\xC0\xAF", 0xC0, 1, false},             // an overlong "/"
        {"\xE0\x80\xAF", 0xE0, 1, false},         // overlong in three bytes
        {"\xED\xA0\x80", 0xED, 1, false},         // a surrogate
        {"\xF4\x90\x80\x80", 0xF4, 1, false},     // beyond U+10FFFF
        {"\xE9", 0xE9, 1, false},                 // é in Windows-1252
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(testing::PrintToString(row.bytes));
        const Utf8Char c = DecodeUtf8(row.bytes.data(), row.bytes.size());
        EXPECT_EQ(c.codePoint, row.codePoint);
        EXPECT_EQ(c.length, row.length);
        EXPECT_EQ(c.valid, row.valid);
        // Invalid rows cannot make the round trip: 0xE9 from a lone byte would be encoded as the
        // two bytes C3 A9.
        if (row.valid) {
            std::string encoded;
            AppendUtf8(encoded, row.codePoint);
            EXPECT_EQ(encoded, row.bytes);
        }
    }
    EXPECT_TRUE(IsValidUtf8("plain ascii text, long enough for whole words \xC3\xA9 end"));
    EXPECT_TRUE(IsValidUtf8(""));
    // The bad byte comes after a long ASCII run, so a check that takes several bytes at a time
    // must still look at what follows.
    EXPECT_FALSE(IsValidUtf8("plain ascii text, long enough for whole words \xE9 end"));
    // Eight letters and three bytes of a four-byte emoji: the text ends inside the sequence.
    EXPECT_FALSE(IsValidUtf8(std::string("abcdefgh\xF0\x9F\x98", 11)));
}

TEST(Utf8, CharacterStepsNeverStopInsideASequenceOrBeforeACombiningMark)
{
    // "e" + combining acute, "€", an invalid byte, an emoji, "x".
    const std::string text = "e\xCC\x81\xE2\x82\xAC\xE9\xF0\x9F\x98\x80x";
    // Byte offsets, ending with the text's length. The "e" and its two-byte accent form one step
    // from 0 to 3, the euro sign runs to 6, the invalid byte takes one place, and the emoji runs
    // from 7 to 11.
    const std::vector<int> starts = {0, 3, 6, 7, 11, 12};
    for (size_t i = 0; i + 1 < starts.size(); ++i) {
        EXPECT_EQ(NextCharIndex(text, starts[i]), starts[i + 1]) << starts[i];
        EXPECT_EQ(PrevCharIndex(text, starts[i + 1]), starts[i]) << starts[i + 1];
    }
    // At either end the index stays where it is, so a caller's loop must test for the end itself.
    EXPECT_EQ(NextCharIndex(text, 12), 12);
    EXPECT_EQ(PrevCharIndex(text, 0), 0);
    // From inside a sequence, back to its start.
    EXPECT_EQ(PrevCharIndex(text, 5), 3);
}

TEST(Utf8, ColumnsOfCharacters)
{
    struct Case {
        char32_t codePoint;
        int columns;
    };
    // Marks and joiners that combine with a neighbour take no column, and wide East Asian
    // characters and emoji take two. Neighbouring values such as 0x303E and 0x303F catch a range
    // whose end is off by one.
    const Case cases[] = {
        {'a', 1}, {0xE9, 1}, {0x3B1, 1},     // a, é, α
        {0x301, 0}, {0x200D, 0}, {0xFE0F, 0}, // combining acute, joiner, variation selector
        {0x4E2D, 2}, {0xAC00, 2}, {0xFF21, 2}, {0x1F600, 2},  // 中, 가, Ａ, 😀
        {0x20AC, 1},                          // €
        {0x303E, 2}, {0x303F, 1}, {0xFFFD, 1}, {0xFFFF, 1},  // either side of a range's end
        {0x10000, 1}, {0x20000, 2}, {0xE0100, 0}, {0x10FFFF, 1},  // beyond the first plane
    };
    for (const Case& row : cases) {
        EXPECT_EQ(CharColumns(row.codePoint), row.columns) << std::hex << static_cast<uint32_t>(row.codePoint);
    }
}

TEST(WordChars, LettersOfEveryScriptAreWordCharacters)
{
    // A combining accent counts as a word character, so an accented letter stored as two code
    // points does not split a word. Digits of other scripts count too, while the euro sign,
    // no-break space, dash and emoji do not.
    const std::pair<char32_t, bool> cases[] = {
        {U'a', true},       {U'Z', true},       {U'7', true},       {U'_', true},
        {U'-', false},      {U' ', false},      {U'\u00E9', true},  {U'\u00C9', true},
        {U'\u0436', true},  {U'\u4E2D', true},  {U'\u0301', true},  {U'\u0663', true},
        {U'\u20AC', false}, {U'\u00A0', false}, {U'\u2014', false}, {U'\U0001F600', false},
    };
    for (const auto& [codePoint, word] : cases) {
        EXPECT_EQ(IsWordCodePoint(codePoint), word) << std::hex << static_cast<int>(codePoint);
    }
}
