#pragma once

#include <string>

// Readers for the key=value items of a command's argument text. The key is found as a plain,
// case-sensitive substring (it may sit inside a longer word) and only its first occurrence
// counts; the item must be followed by "=".

// True when the whole rest of the text after "key=" is "true" ignoring case; so a true
// boolean must be the last item. Null arguments or a missing item give `defaultValue`.
bool GetBoolArg(const char* arguments, const char* key, bool defaultValue);

// The decimal number at the start of the text after "key=".
int GetIntArg(const char* arguments, const char* key, int defaultValue);

// The text after `key` in the arguments, past any spaces, tabs, quotes and "=", up to the next
// quote or the end; empty when the key is not there.
std::string GetQuotedArg(const char* arguments, const char* key);
