/*
 * Checks GetKeyName and GetKeyId, which turn key codes into names and names back into codes. One
 * table pins the spelling around the ends of runs of codes, a sweep over 0 to 255 then proves that
 * the second function undoes the first, and another table covers looser spellings and bad input
 * for GetKeyId. The last test pins how long a returned name stays valid.
 */
#include "lib/key_codes.h"

#include <gtest/gtest.h>

#include <string>

TEST(KeyNames, NamesOfEveryKindOfCode)
{
    const struct {
        int code;
        const char* name;
    } cases[] = {
        {0, "unnamed0"},      {7, "unnamed7"},     {8, "Backspace"},    {9, "Tab"},
        {12, "unnamed12"},    {13, "Enter"},       {16, "Shift"},       {17, "Ctrl"},
        {18, "Alt"},          {19, "Pause"},       {20, "Capslock"},    {27, "Esc"},
        {32, "Space"},        {33, "PgUp"},        {34, "PgDn"},        {35, "End"},
        {36, "Home"},         {37, "Left"},        {38, "Up"},          {39, "Right"},
        {40, "Down"},         {44, "unnamed44"},   {45, "Insert"},      {46, "Del"},
        {47, "unnamed47"},    {48, "0"},           {57, "9"},           {58, "unnamed58"},
        {64, "unnamed64"},    {65, "A"},           {77, "M"},           {90, "Z"},
        {91, "unnamed91"},    {95, "unnamed95"},   {96, "Keypad0"},     {97, "Keypad1"},
        {105, "Keypad9"},     {106, "*"},          {107, "Keypad +"},   {108, "unnamed108"},
        {109, "Keypad -"},    {110, "Keypad Del"}, {111, "Keypad Slash"}, {112, "F1"},
        {120, "F9"},          {121, "F10"},        {122, "F11"},        {123, "F12"},
        {124, "unnamed124"},  {143, "unnamed143"}, {144, "NumLock"},    {145, "ScrLock"},
        {146, "unnamed146"},  {185, "unnamed185"}, {186, ":"},          {187, "="},
        {188, ","},           {189, "-"},          {190, "."},          {191, "/"},
        {192, "\""},          {193, "unnamed193"}, {218, "unnamed218"}, {219, "["},
        {220, "\\"},          {221, "]"},          {222, "unnamed222"}, {223, "~"},
        {224, "unnamed224"},  {255, "unnamed255"},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(GetKeyName(c.code), c.name) << "code " << c.code;
    }
}

TEST(KeyNames, EveryNameReadsBackAsItsCode)
{
    // The round trip also proves that no two codes share a name: 109 must be "Keypad -" because
    // 189 is already "-".
    for (int code = 0; code < 256; ++code) {
        // Copied at once, since a later GetKeyName call can overwrite the returned text.
        const std::string name = GetKeyName(code);
        EXPECT_EQ(GetKeyId(name.c_str()), code) << "name " << name;
    }
}

TEST(KeyNames, NamesReadBackIgnoringCaseAndUnnamedNumbers)
{
    // After "unnamed" the leading digits give the code: none gives 0, "unnamed12abc" gives 12, and
    // a number above 255 gives -1, even one too large for an int.
    const struct {
        const char* name;
        int code;
    } cases[] = {
        {"keypad +", 107},    {"KEYPAD SLASH", 111}, {"a", 65},          {"f10", 121},
        {"keypad0", 96},      {"ctrl", 17},          {"DEL", 46},        {"unnamed222", 222},
        {"UNNAMED7", 7},      {"unnamed0", 0},       {"unnamed255", 255}, {"unnamed256", -1},
        {"unnamed300", -1},   {"unnamed99999999999", -1}, {"unnamed", 0}, {"unnamedx", 0},
        {"unnamed12abc", 12}, {"Unnamed300", -1},    {"Foo", -1},        {"", -1},
        {"F13", -1},          {"Keypad 0", -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetKeyId(c.name), c.code) << "name \"" << c.name << "\"";
    }
}

TEST(KeyNames, ComposedNameLastsUntilTheNextCall)
{
    const char* first = GetKeyName(121);
    EXPECT_STREQ(first, "F10");
    // Called only for its side effect: the new name lands in the storage that first still points
    // to.
    GetKeyName(96);
    EXPECT_STREQ(first, "Keypad0");
}
