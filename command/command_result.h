#pragma once

#include <memory>

// The one "done, no value" result. It is recognised by its address, never by its text, and
// is never freed.
extern char g_nothing[8];

// Frees a command result unless it is null or g_nothing.
void DeleteCommandResult(char* result);

struct CommandResultDeleter {
    void operator()(char* result) const { DeleteCommandResult(result); }
};

// Holds a command result for a caller that reads it and lets it go at the end of the scope.
using OwnedCommandResult = std::unique_ptr<char[], CommandResultDeleter>;

// A new 12-character array holding `value` in decimal; the caller owns it.
char* NewIntString(int value);
