#pragma once

#include <ctime>

// The local calendar time of `seconds` since 1970. False when it cannot be converted.
bool GetLocalTime(long long seconds, std::tm& out);
// The current time in seconds since 1970.
long long GetSecondsSince1970();
