#pragma once

#include <SDL.h>

#include <string>
#include <string_view>

class InputManager;

// Feeds one SDL event to the input manager as the window messages it stands for. Key events
// carry Windows virtual-key codes; Backspace, Tab and Enter also type 8, 9 and 13 (Esc's 27 is
// offered and refused as it would be by the system). Text input types its characters as their
// UTF-8 bytes, each character whole. AltGr gives no key event of its own, so it neither holds Ctrl nor Alt
// and its characters are typed. Returns false for an event that is not input.
bool TranslateSdlInputEvent(const SDL_Event& event, InputManager& input);

// The Windows virtual-key code of a key: letters by the layout's key code, the digit row, the
// punctuation keys and every other key by their US-layout position. Keypad digits follow Num
// Lock. 0 for a key without one (AltGr among them).
int VirtualKeyOfSdlKey(const SDL_Keysym& key);

// The typed bytes of UTF-8 text: its well-formed characters as they are; malformed bytes are
// dropped.
std::string Utf8ToTypedBytes(std::string_view text);
