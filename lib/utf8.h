#pragma once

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
Utf8Char DecodeUtf8(const char* text, size_t length);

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
