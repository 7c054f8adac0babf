#include "platform/clipboard_text.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

TEST(ClipboardText, EditorBytesBecomeUtf8WithNewlines)
{
    const std::pair<std::string, std::string> rows[] = {
        {"", ""},
        {"plain ASCII ~", "plain ASCII ~"},
        {"a\r\nb\r\n", "a\nb\n"},
        {"a\rb\r\r\n", "a\nb\n\n"},  // a lone CR is a break too
        {"a\nb", "a\nb"},
        // Windows-1252: euro, ellipsis, Y with diaeresis
        {"\x80 \x85 \x9F", "\xE2\x82\xAC \xE2\x80\xA6 \xC5\xB8"},
        {"\x81\x8D\x8F\x90\x9D", "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D"},  // undefined: Latin-1
        {"\xA0\xE9\xFF", "\xC2\xA0\xC3\xA9\xC3\xBF"},
        {"\t\x7F", "\t\x7F"},
    };
    for (const auto& [editor, utf8] : rows) {
        EXPECT_EQ(EditorTextToUtf8(editor), utf8) << "from " << testing::PrintToString(editor);
    }
}

TEST(ClipboardText, Utf8BecomesEditorBytesWithCrLf)
{
    const std::pair<std::string, std::string> rows[] = {
        {"", ""},
        {"a\nb\n", "a\r\nb\r\n"},
        {"a\r\nb", "a\r\nb"},  // not doubled
        {"a\rb", "a\r\nb"},
        {"\n\n", "\r\n\r\n"},
        {"\xE2\x82\xAC\xE2\x84\xA2", "\x80\x99"},  // euro, trade mark
        {"\xC2\x81\xC2\x9D", "\x81\x9D"},
        {"\xC2\x80\xC2\x85", "\x80\x85"},  // C1 controls without a Windows-1252 byte: Latin-1
        {"\xC3\xA9\xC3\xBF", "\xE9\xFF"},
        {"\xC4\x80 \xE4\xB8\xAD \xF0\x9F\x98\x80", "? ? ?"},  // beyond the editor's characters
        {"a\xFF" "b", "a?b"},
        {"\xC3", "?"},                      // cut short at the end
        {"\xE2\x82x", "??x"},               // cut short by a character
        {"\xC0\xAF\xE0\x80\xAF", "?????"},  // overlong
        {"\xED\xA0\x80", "???"},            // surrogate
        {"\xF4\x90\x80\x80", "????"},       // past U+10FFFF
        {"\x80x", "?x"},                    // stray continuation byte
    };
    for (const auto& [utf8, editor] : rows) {
        EXPECT_EQ(Utf8ToEditorText(utf8), editor) << "from " << testing::PrintToString(utf8);
    }
}

TEST(ClipboardText, EveryEditorByteSurvivesTheRoundTrip)
{
    std::string everyByte;
    for (int byte = 0x01; byte <= 0xFF; ++byte) {
        if (byte != '\r' && byte != '\n') {
            everyByte += static_cast<char>(byte);
        }
    }
    everyByte += "\r\n";

    EXPECT_EQ(Utf8ToEditorText(EditorTextToUtf8(everyByte)), everyByte);
}
