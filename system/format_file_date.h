#pragma once

#include <cstddef>

// Room for every text FormatFileDate writes, with its NUL.
constexpr size_t kFileDateTextSize = 32;

// The short text of a modification time (seconds since 1970, low 32 bits) as the status bar
// shows it, measured against the current local date: "Today 09:05", "Yesterday 23:10",
// "3 days ago", "5 Mar" for an older date of this year, "2022/3/5" for one of another year.
// `out` holds at least kFileDateTextSize characters.
void FormatFileDate(unsigned time, char* out);
// The same, with `now` (seconds since 1970) in place of the current time.
void FormatFileDate(unsigned time, char* out, long long now);
