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
    {8, "Backspace"},   {9, "Tab"},         {13, "Enter"},      {16, "Shift"},
    {17, "Ctrl"},       {18, "Alt"},        {19, "Pause"},      {20, "Capslock"},
    {27, "Esc"},        {32, "Space"},      {33, "PgUp"},       {34, "PgDn"},
    {35, "End"},        {36, "Home"},       {37, "Left"},       {38, "Up"},
    {39, "Right"},      {40, "Down"},       {45, "Insert"},     {46, "Del"},
    {106, "*"},         {107, "Keypad +"},  {109, "Keypad -"},  {110, "Keypad Del"},
    {111, "Keypad Slash"},                  {144, "NumLock"},   {145, "ScrLock"},
    {186, ":"},         {187, "="},         {188, ","},         {189, "-"},
    {190, "."},         {191, "/"},         {192, "\""},        {219, "["},
    {220, "\\"},        {221, "]"},         {223, "~"},
};

// Composed names; the next call overwrites it.
char g_composedName[32];

}  // namespace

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
    } else if (code >= 96 && code <= 105) {
        snprintf(g_composedName, sizeof(g_composedName), "Keypad%d", code - 96);
    } else if (code >= 112 && code <= 123) {
        snprintf(g_composedName, sizeof(g_composedName), "F%d", code - 111);
    } else {
        snprintf(g_composedName, sizeof(g_composedName), "%s%d", kUnnamedPrefix, code);
    }
    return g_composedName;
}

int GetKeyId(const char* name)
{
    for (int code = 0; code < kNumKeyCodes; ++code) {
        if (strcasecmp(GetKeyName(code), name) == 0) {
            return code;
        }
    }

    const size_t prefixLength = sizeof(kUnnamedPrefix) - 1;
    if (strncmp(name, kUnnamedPrefix, prefixLength) != 0) {
        return -1;
    }
    // The leading digits; none gives 0.
    int number = 0;
    for (const char* digit = name + prefixLength; *digit >= '0' && *digit <= '9'; ++digit) {
        number = number * 10 + (*digit - '0');
        if (number >= kNumKeyCodes) {
            return -1;
        }
    }
    return number;
}
