#pragma once

// A copy of `text` in a new character array that the caller frees with delete[]; null for null.
char* StrDup(const char* text);

bool IsSpace(char c);

// A letter, a digit or an underscore.
bool IsWordChar(char c);

// True when both texts are equal ignoring (ASCII) case; names and command words compare so.
bool StringEqualsNoCase(const char* a, const char* b);

// True when `text` begins with `prefix`, ignoring case. An empty prefix always matches.
bool StringStartsWithNoCase(const char* text, const char* prefix);

// Whether a word boundary lies between `c` and text[index]. An index outside the text is always
// a boundary; white space after a non-space character is one, white space after white space is
// not; otherwise a boundary is where word and non-word characters meet.
bool IsWordBoundary(char c, const char* text, int index);

// `text` with a backslash before every regular-expression special character, in a new character
// array that the caller frees with delete[].
char* EscapeRegex(const char* text);

// A file-name glob as a regular expression: "*" becomes ".*" and "." becomes "\.". The result is
// cut short to fit `outSize` characters with its NUL; "*" and "." are never split from their
// partner character.
void GlobToRegex(const char* glob, char* out, int outSize);

// Decimal text with commas between the groups of three digits, e.g. "-1,234,567". `out` must
// hold at least 15 characters.
void FormatWithThousands(char* out, int value);

// The number at the start of `text`: leading white space, an optional sign, then digits up to the
// first other character. No digits give 0; values beyond the range of int saturate.
int ParseDecimal(const char* text);
