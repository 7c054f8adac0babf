#pragma once

// Keys are known by Windows virtual-key codes (0 to 255) whatever the system: the input state,
// the key-binding files and the menus all use them.

// The name of a key code as used in key-binding and menu files ("Ctrl", "A", "F10",
// "Keypad +", "unnamed222"). Composed names live in one buffer that the next call overwrites.
const char* GetKeyName(int code);

// The code whose name is `name`, ignoring case; "unnamed" followed by a number 0..255 gives that
// number. -1 for any other name.
int GetKeyId(const char* name);
