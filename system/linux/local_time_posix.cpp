/*
 * Wraps the C library's clock and its reentrant local-time conversion, which fills the caller's
 * structure.
 */
#include "system/local_time.h"

#include <time.h>

bool GetLocalTime(long long seconds, std::tm& out)
{
    const time_t value = static_cast<time_t>(seconds);
    return localtime_r(&value, &out) != nullptr;
}

long long GetSecondsSince1970()
{
    return static_cast<long long>(time(nullptr));
}
