/*
 * Turns document bytes into UTF-8 and back through one table of 32 characters. A byte indexes the
 * table directly, a character is searched for in it, and the two string functions apply these
 * lookups character by character.
 */
#include "platform/windows_1252.h"

#include "lib/utf8.h"

#include <utility>

namespace {

// The characters of bytes 0x80-0x9F; the undefined five stand for themselves, as in Latin-1.
constexpr char32_t kWindows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

}  // namespace

char32_t CharacterOfByte(unsigned char byte)
{
    if (byte >= 0x80 && byte <= 0x9F) {
        return kWindows1252High[byte - 0x80];
    }
    return byte;
}

int ByteOfCharacter(char32_t character)
{
    // U+20AC at index 0 gives 0x80 and U+0178 at index 31 gives 0x9F; most of the table lies above
    // 0xFF, where the cast below cannot reach.
    for (int index = 0; index < 32; ++index) {
        if (kWindows1252High[index] == character) {
            return 0x80 + index;
        }
    }
    return character <= 0xFF ? static_cast<int>(character) : -1;
}

std::string Windows1252ToUtf8(std::string_view bytes)
{
    std::string text;
    text.reserve(bytes.size());
    for (const char byte : bytes) {
        AppendUtf8(text, CharacterOfByte(static_cast<unsigned char>(byte)));
    }
    return text;
}

bool Utf8ToWindows1252(std::string_view text, std::string* bytes, std::string* unwritable)
{
    // Collected aside and moved out only after the last character, so a failure halfway changes
    // nothing in *bytes.
    std::string converted;
    converted.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        const Utf8Char c = DecodeUtf8(text.data() + at, text.size() - at);
        const int byte = c.valid ? ByteOfCharacter(c.codePoint) : -1;
        if (byte < 0) {
            if (unwritable) {
                *unwritable = c.valid ? std::string(text.substr(at, static_cast<size_t>(c.length)))
                                      : std::string("\xEF\xBF\xBD");
            }
            return false;
        }
        converted += static_cast<char>(byte);
        // Steps over the whole encoded character: U+20AC takes three bytes of text and adds one
        // byte.
        at += static_cast<size_t>(c.length);
    }
    *bytes = std::move(converted);
    return true;
}
