#pragma once

// Keys are known by Windows virtual-key codes (0 to 255) whatever the system: the input state,
// the key-binding files and the menus all use them. A letter or digit key's code is its capital
// ASCII character ('A', '7'); the other keys have names here.
namespace KeyCode {
constexpr int Backspace = 8;
constexpr int Tab = 9;
constexpr int Clear = 12;  // the keypad's 5 without Num Lock
constexpr int Enter = 13;
constexpr int Shift = 16;
constexpr int Ctrl = 17;
constexpr int Alt = 18;
constexpr int Pause = 19;
constexpr int CapsLock = 20;
constexpr int Esc = 27;
constexpr int Space = 32;
constexpr int PageUp = 33;
constexpr int PageDown = 34;
constexpr int End = 35;
constexpr int Home = 36;
constexpr int Left = 37;
constexpr int Up = 38;
constexpr int Right = 39;
constexpr int Down = 40;
constexpr int PrintScreen = 44;
constexpr int Insert = 45;
constexpr int Delete = 46;
constexpr int LeftWindows = 91;
constexpr int RightWindows = 92;
constexpr int Applications = 93;
constexpr int Keypad0 = 96;  // Keypad1 to Keypad9 follow in order
constexpr int KeypadMultiply = 106;
constexpr int KeypadPlus = 107;
constexpr int KeypadMinus = 109;
constexpr int KeypadDecimal = 110;
constexpr int KeypadDivide = 111;
constexpr int F1 = 112;  // F2 to F24 follow in order
constexpr int NumLock = 144;
constexpr int ScrollLock = 145;
// Punctuation keys, named as on a US keyboard.
constexpr int Semicolon = 186;
constexpr int Equals = 187;
constexpr int Comma = 188;
constexpr int Minus = 189;
constexpr int Period = 190;
constexpr int Slash = 191;
constexpr int Grave = 192;
constexpr int LeftBracket = 219;
constexpr int Backslash = 220;
constexpr int RightBracket = 221;
constexpr int Apostrophe = 222;
constexpr int Oem8 = 223;            // an extra punctuation key of some layouts
constexpr int NonUsBackslash = 226;  // the key between left Shift and Z of some layouts

// The keypad's digit key 0 to 9.
constexpr int Keypad(int digit)
{
    return Keypad0 + digit;
}

// Function key F1 to F24.
constexpr int F(int number)
{
    return F1 + number - 1;
}
}  // namespace KeyCode

// The name of a key code as used in key-binding and menu files ("Ctrl", "A", "F10",
// "Keypad +", "unnamed222"). Composed names live in one buffer that the next call overwrites.
const char* GetKeyName(int code);

// The code whose name is `name`, ignoring case; "unnamed" followed by a number 0..255 gives that
// number. -1 for any other name.
int GetKeyId(const char* name);
