#pragma once

#include <string>
#include <string_view>

// The editor breaks lines with CR LF, the desktop clipboard with "\n"; both hold UTF-8. Only the
// line breaks change on the way: every other byte passes as it is (a Windows-1252 document
// converts its own text, see platform/windows_1252.h).

// CR LF and a lone CR become "\n".
std::string EditorTextToClipboard(std::string_view text);

// "\n", CR LF and a lone CR become CR LF.
std::string ClipboardTextToEditor(std::string_view text);
