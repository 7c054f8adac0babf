#include "lib/utf8_cut.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <string>

namespace {

std::string Format(size_t size, const char* format, ...)
{
    char buffer[16];
    va_list arguments;
    va_start(arguments, format);
    FormatUtf8Cut(buffer, size, format, arguments);
    va_end(arguments);
    return buffer;
}

}  // namespace

TEST(Utf8Cut, TextIsCutBetweenCharactersAndInvalidBytesAsBytes)
{
    struct Case {
        std::string text;
        size_t maxBytes;
        size_t length;
    };
    const Case cases[] = {
        {"abc", 5, 3},
        {"abc", 2, 2},
        {"a\xC3\xA9", 2, 1},                 // inside e-acute
        {"a\xC3\xA9", 3, 3},
        {"\xE2\x82\xAC\xE2\x82\xAC", 5, 3},  // inside the second euro sign
        {"\xE2\x82\xAC\xE2\x82\xAC", 4, 3},
        {"ab\xF0\x9F\x98\x80", 5, 2},        // inside a four-byte emoji, at each of its bytes
        {"ab\xF0\x9F\x98\x80", 4, 2},
        {"ab\xF0\x9F\x98\x80", 3, 2},
        {"ab\xF0\x9F\x98\x80", 2, 2},
        {"caf\xE9\xE9\xE9", 4, 4},           // Windows-1252 bytes are cut as bytes
        {"\x80\x80\x80\x80\x80", 3, 3},      // stray continuation bytes too
        {"\xC3\xA9", 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utf8CutLength(c.text, c.maxBytes), c.length)
            << testing::PrintToString(c.text) << " at " << c.maxBytes;
    }

    // Copying and formatting into a buffer keep the NUL within it.
    char buffer[4] = {'x', 'x', 'x', 'x'};
    CopyUtf8Cut(buffer, sizeof buffer, "a\xE2\x82\xAC");
    EXPECT_STREQ(buffer, "a");
    CopyUtf8Cut(buffer, sizeof buffer, "\xC3\xA9z");
    EXPECT_STREQ(buffer, "\xC3\xA9z");
    EXPECT_EQ(Format(6, "%s!", "ab\xE2\x82\xAC\xE2\x82\xAC"), "ab\xE2\x82\xAC");
    EXPECT_EQ(Format(6, "%d %s", 12, "\xC3\xA9"), "12 \xC3\xA9");
}
