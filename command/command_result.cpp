#include "command/command_result.h"

#include <cstdio>

char g_nothing[8] = "nothing";

void DeleteCommandResult(char* result)
{
    if (result != g_nothing) {
        delete[] result;
    }
}

char* NewIntString(int value)
{
    // The smallest int, "-2147483648", is 11 characters: with its NUL it fills the 12 exactly.
    constexpr int kCapacity = 12;
    char* text = new char[kCapacity];
    snprintf(text, kCapacity, "%d", value);
    return text;
}
