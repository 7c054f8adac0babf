#pragma once

#include <string>
#include <string_view>

// The editor's single-byte character set: Windows-1252, with its five undefined bytes read as
// Latin-1, so every byte stands for one character.

char32_t CharacterOfByte(unsigned char byte);

// The byte of a character, or -1 when the character set has none.
int ByteOfCharacter(char32_t character);

// Text of a Windows-1252 document as UTF-8, each byte its character; line breaks stay as they
// are.
std::string Windows1252ToUtf8(std::string_view bytes);

// UTF-8 text as Windows-1252 bytes, but only when every character has one: otherwise false,
// with the first character that has none in *unwritable (when asked for; a malformed byte shows
// as U+FFFD) and *bytes left alone. Nothing is ever replaced by a look-alike.
bool Utf8ToWindows1252(std::string_view text, std::string* bytes,
                       std::string* unwritable = nullptr);
