/*
 * Translates between key codes and readable names in both directions. A fixed table is consulted
 * first, then names are composed for digits, capitals, keypad digits and function keys, and
 * whatever is left gets a numbered placeholder. The reverse look-up has no table of its own: it
 * generates the name of one code after another and compares.
 */
#include "lib/key_codes.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

namespace {

constexpr int kNumKeyCodes = 256;
constexpr char kUnnamedPrefix[] = "unnamed";

struct FixedKeyName {
    int code;
    const char* name;
};

constexpr FixedKeyName kFixedKeyNames[] = {
    {KeyCode::Backspace, "Backspace"},
    {KeyCode::Tab, "Tab"},
    {KeyCode::Enter, "Enter"},
    {KeyCode::Shift, "Shift"},
    {KeyCode::Ctrl, "Ctrl"},
    {KeyCode::Alt, "Alt"},
    {KeyCode::Pause, "Pause"},
    {KeyCode::CapsLock, "Capslock"},
    {KeyCode::Esc, "Esc"},
    {KeyCode::Space, "Space"},
    {KeyCode::PageUp, "PgUp"},
    {KeyCode::PageDown, "PgDn"},
    {KeyCode::End, "End"},
    {KeyCode::Home, "Home"},
    {KeyCode::Left, "Left"},
    {KeyCode::Up, "Up"},
    {KeyCode::Right, "Right"},
    {KeyCode::Down, "Down"},
    {KeyCode::Insert, "Insert"},
    {KeyCode::Delete, "Del"},
    {KeyCode::KeypadMultiply, "*"},
    {KeyCode::KeypadPlus, "Keypad +"},
    {KeyCode::KeypadMinus, "Keypad -"},
    {KeyCode::KeypadDecimal, "Keypad Del"},
    {KeyCode::KeypadDivide, "Keypad Slash"},
    {KeyCode::NumLock, "NumLock"},
    {KeyCode::ScrollLock, "ScrLock"},
    {KeyCode::Semicolon, ":"},
    {KeyCode::Equals, "="},
    {KeyCode::Comma, ","},
    {KeyCode::Minus, "-"},
    {KeyCode::Period, "."},
    {KeyCode::Slash, "/"},
    {KeyCode::Grave, "\""},
    {KeyCode::LeftBracket, "["},
    {KeyCode::Backslash, "\\"},
    {KeyCode::RightBracket, "]"},
    {KeyCode::Oem8, "~"},
};

// Composed names; the next call overwrites it.
char g_composedName[32];

}  // namespace

// Never returns null. A table name stays valid for good, a composed one only until a later call
// composes another, and GetKeyId makes such calls too; copy it to keep it.
const char* GetKeyName(int code)
{
    for (const FixedKeyName& fixed : kFixedKeyNames) {
        if (fixed.code == code) {
            return fixed.name;
        }
    }
    // Plain ASCII classes: digits and capitals name themselves; lower-case letter codes are not
    // capitals and so reach the keypad digits.
    if ((code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z')) {
        snprintf(g_composedName, sizeof(g_composedName), "%c", code);
    } else if (code >= KeyCode::Keypad(0) && code <= KeyCode::Keypad(9)) {
        snprintf(g_composedName, sizeof(g_composedName), "Keypad%d", code - KeyCode::Keypad(0));
    } else if (code >= KeyCode::F(1) && code <= KeyCode::F(12)) {
        snprintf(g_composedName, sizeof(g_composedName), "F%d", code - KeyCode::F(1) + 1);
    } else {
        snprintf(g_composedName, sizeof(g_composedName), "%s%d", kUnnamedPrefix, code);
    }
    return g_composedName;
}

// Case is ignored in this loop and the lowest matching code wins. `name` must not point at a
// composed name from GetKeyName, because the loop overwrites that buffer before comparing.
int GetKeyId(const char* name)
{
    for (int code = 0; code < kNumKeyCodes; ++code) {
        if (strcasecmp(GetKeyName(code), name) == 0) {
            return code;
        }
    }

    // This also accepts placeholders for codes that have a real name: "unnamed65" matches nothing
    // above, yet gives 65.
    const size_t prefixLength = sizeof(kUnnamedPrefix) - 1;
    if (strncmp(name, kUnnamedPrefix, prefixLength) != 0) {
        return -1;
    }
    // The leading digits; none gives 0.
    int number = 0;
    for (const char* digit = name + prefixLength; *digit >= '0' && *digit <= '9'; ++digit) {
        number = number * 10 + (*digit - '0');
        // Testing after each digit keeps the number from overflowing: "unnamed300" goes 3, 30, 300
        // and stops with -1.
        if (number >= kNumKeyCodes) {
            return -1;
        }
    }
    return number;
}
