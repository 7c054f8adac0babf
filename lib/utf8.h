#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// UTF-8 over byte text that may not be valid: a byte that does not start a complete, shortest
// sequence of a code point up to U+10FFFF (surrogates excluded) stands alone, as one character
// of its own that is marked invalid. Nothing here changes the bytes.

struct Utf8Char {
    char32_t codePoint;  // for an invalid byte, the byte itself
    int length;          // bytes, 1 to 4
    bool valid;
};

// The character that starts at text[0]; `length` is how many bytes may be read (at least 1).
// Inline: every walk over text calls it once a character.
inline Utf8Char DecodeUtf8(const char* text, size_t length)
{
    const auto byte = [text](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) {
        return {lead, 1, true};
    }
    int count = 0;
    char32_t codePoint = 0;
    char32_t least = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        count = 2;
        codePoint = lead & 0x1F;
        least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        count = 3;
        codePoint = lead & 0x0F;
        least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        count = 4;
        codePoint = lead & 0x07;
        least = 0x10000;
    } else {
        return {lead, 1, false};
    }
    if (length < static_cast<size_t>(count)) {
        return {lead, 1, false};
    }
    for (int i = 1; i < count; ++i) {
        const unsigned char next = byte(static_cast<size_t>(i));
        if ((next & 0xC0) != 0x80) {
            return {lead, 1, false};
        }
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    if (codePoint < least || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
        return {lead, 1, false};
    }
    return {codePoint, count, true};
}

// Whether every byte of the text belongs to a valid sequence. Plain ASCII is checked eight
// bytes at a time, so a large file costs little more than reading it.
bool IsValidUtf8(std::string_view text);

// The index of the character after / before the one at `index`: a character is a whole
// sequence (or an invalid byte) together with the combining marks that follow it, so the
// cursor never stops inside one or between a letter and its accent. At the ends, the end.
int NextCharIndex(std::string_view text, int index);
int PrevCharIndex(std::string_view text, int index);

// The screen columns a code point takes: 0 for combining marks and other zero-width ones, 2 for
// East Asian wide and full-width characters (CJK, Hangul, most emoji), 1 for the rest.
int CharColumns(char32_t codePoint);

// Appends the UTF-8 bytes of a code point (up to U+10FFFF).
void AppendUtf8(std::string& text, char32_t codePoint);
