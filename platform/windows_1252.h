#pragma once

// The editor's single-byte character set: Windows-1252, with its five undefined bytes read as
// Latin-1, so every byte stands for one character.

char32_t CharacterOfByte(unsigned char byte);

// The byte of a character, or -1 when the character set has none.
int ByteOfCharacter(char32_t character);
