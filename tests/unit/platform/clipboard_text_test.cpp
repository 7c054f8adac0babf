#include "platform/clipboard_text.h"
#include "platform/windows_1252.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

TEST(ClipboardText, OnlyTheLineBreaksChangeOnTheWay)
{
    const std::pair<std::string, std::string> toClipboard[] = {
        {"", ""},
        {"plain ASCII ~", "plain ASCII ~"},
        {"a\r\nb\r\n", "a\nb\n"},
        {"a\rb\r\r\n", "a\nb\n\n"},  // a lone CR is a break too
        {"a\nb", "a\nb"},
        {"caf\xC3\xA9 \xF0\x9F\x98\x80", "caf\xC3\xA9 \xF0\x9F\x98\x80"},
        {"bad \xFF\xC3 bytes", "bad \xFF\xC3 bytes"},  // kept, to come back as they went
    };
    for (const auto& [editor, clipboard] : toClipboard) {
        EXPECT_EQ(EditorTextToClipboard(editor), clipboard) << testing::PrintToString(editor);
    }
    const std::pair<std::string, std::string> toEditor[] = {
        {"", ""},
        {"a\nb\n", "a\r\nb\r\n"},
        {"a\r\nb", "a\r\nb"},  // not doubled
        {"a\rb", "a\r\nb"},
        {"\n\n", "\r\n\r\n"},
        {"\xE4\xB8\xAD\n\xE2\x82\xAC", "\xE4\xB8\xAD\r\n\xE2\x82\xAC"},
    };
    for (const auto& [clipboard, editor] : toEditor) {
        EXPECT_EQ(ClipboardTextToEditor(clipboard), editor) << testing::PrintToString(clipboard);
    }
}

TEST(ClipboardText, Windows1252BytesBecomeUtf8)
{
    const std::pair<std::string, std::string> rows[] = {
        {"", ""},
        {"a\r\nb", "a\r\nb"},
        // Windows-1252: euro, ellipsis, Y with diaeresis
        {"\x80 \x85 \x9F", "\xE2\x82\xAC \xE2\x80\xA6 \xC5\xB8"},
        {"\x81\x8D\x8F\x90\x9D", "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D"},  // undefined: Latin-1
        {"\xA0\xE9\xFF", "\xC2\xA0\xC3\xA9\xC3\xBF"},
        {"\t\x7F", "\t\x7F"},
    };
    for (const auto& [bytes, utf8] : rows) {
        EXPECT_EQ(Windows1252ToUtf8(bytes), utf8) << testing::PrintToString(bytes);
    }
}

// What Windows-1252 cannot hold is refused, never replaced; the refused character is named.
TEST(ClipboardText, Utf8BecomesWindows1252OnlyWhenEveryCharacterFits)
{
    const struct {
        std::string utf8;
        bool fits;
        std::string result;  // the bytes, or the first character that has none
    } rows[] = {
        {"", true, ""},
        {"a\r\nb", true, "a\r\nb"},
        {"\xE2\x82\xAC\xE2\x84\xA2", true, "\x80\x99"},  // euro, trade mark
        {"\xC2\x81\xC2\x9D", true, "\x81\x9D"},
        {"\xC2\x80\xC2\x85", true, "\x80\x85"},  // C1 controls without a Windows-1252 byte: Latin-1
        {"\xC3\xA9\xC3\xBF", true, "\xE9\xFF"},
        {"\xC3\xA9 \xE4\xB8\xAD \xF0\x9F\x98\x80", false, "\xE4\xB8\xAD"},
        {"\xC4\x80", false, "\xC4\x80"},
        {"a\xFF" "b", false, "\xEF\xBF\xBD"},     // malformed
        {"\xC3", false, "\xEF\xBF\xBD"},          // cut short at the end
        {"\xC0\xAF", false, "\xEF\xBF\xBD"},      // overlong
        {"\xED\xA0\x80", false, "\xEF\xBF\xBD"},  // surrogate
        {"\x80x", false, "\xEF\xBF\xBD"},         // stray continuation byte
    };
    for (const auto& row : rows) {
        std::string bytes = "untouched";
        std::string unwritable;
        EXPECT_EQ(Utf8ToWindows1252(row.utf8, &bytes, &unwritable), row.fits)
            << testing::PrintToString(row.utf8);
        EXPECT_EQ(row.fits ? bytes : unwritable, row.result) << testing::PrintToString(row.utf8);
        if (!row.fits) {
            EXPECT_EQ(bytes, "untouched");
        }
    }
}

TEST(ClipboardText, EveryWindows1252ByteSurvivesTheRoundTrip)
{
    std::string everyByte;
    for (int byte = 0x01; byte <= 0xFF; ++byte) {
        everyByte += static_cast<char>(byte);
    }
    std::string back;
    ASSERT_TRUE(Utf8ToWindows1252(Windows1252ToUtf8(everyByte), &back));
    EXPECT_EQ(back, everyByte);
    EXPECT_EQ(ClipboardTextToEditor(EditorTextToClipboard("a\r\nb\r\n")), "a\r\nb\r\n");
}
