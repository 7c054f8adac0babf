#pragma once

#include "config/keyboard_shortcut.h"

#include <memory>
#include <vector>

// Reads one key-binding file, one binding a line, in file order. A line is made of tokens in
// any order: "key=" with any of "Ctrl+", "Shift+", "Alt+" and then "tab", F1 to F24 or a key
// name; "object=" (quotes around the name are dropped); "command="; "flags=upEvent" or
// "flags=passThrough", repeatable; "focus=" a widget name or "global"; and at most one other
// token, the command's argument string. "#" starts a comment; a line without tokens is passed
// over. A malformed line adds no binding and the lines after it are read as usual; once the
// file is read, one warning names the file and its first malformed lines. A file that cannot
// be opened is a fatal assertion. The focus stays empty where no "focus=" was given.
std::vector<std::unique_ptr<KeyboardShortcut>> ReadKeyBindingFile(const char* path);
