#pragma once

#include <string>
#include <string_view>

// The editor keeps text as single bytes (Windows-1252, with its five undefined bytes read as
// Latin-1) and breaks lines with CR LF; the desktop clipboard holds UTF-8 with "\n" line ends.
// Text changes form only when it crosses the clipboard.

// CR LF and a lone CR become "\n"; each byte becomes its character in UTF-8.
std::string EditorTextToUtf8(std::string_view text);

// "\n", CR LF and a lone CR become CR LF. A character with a Windows-1252 byte becomes that
// byte, any other up to U+00FF its Latin-1 byte, and everything else, including each byte of
// malformed UTF-8, a "?".
std::string Utf8ToEditorText(std::string_view text);
