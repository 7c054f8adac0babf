/*
 * Words a modification time by the number of local calendar days between it and now. GetLocalTime
 * converts both times, DayNumber turns each date into a count, and the difference picks the form.
 * When either conversion fails the text is empty.
 */
#include "system/format_file_date.h"

#include "system/local_time.h"

#include <cstdio>

namespace {

// Days since 1 January 1970 of a calendar date (month 1 to 12), counting leap days.
long long DayNumber(long long year, int month, int day)
{
    // Years are counted from March, which puts a leap day at the very end of its year.
    year -= month <= 2 ? 1 : 0;
    const long long era = (year >= 0 ? year : year - 399) / 400;
    const long long yearOfEra = year - era * 400;
    const int shiftedMonth = month > 2 ? month - 3 : month + 9;
    // 1 March gives 0; 1 January has shiftedMonth 10 and gives 1532 / 5 = 306.
    const long long dayOfYear = (153 * shiftedMonth + 2) / 5 + day - 1;
    const long long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

long long DayNumber(const std::tm& date)
{
    return DayNumber(date.tm_year + 1900LL, date.tm_mon + 1, date.tm_mday);
}

constexpr const char* kMonthNames[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

}  // namespace

void FormatFileDate(unsigned time, char* out)
{
    FormatFileDate(time, out, GetSecondsSince1970());
}

void FormatFileDate(unsigned time, char* out, long long now)
{
    std::tm today{};
    std::tm then{};
    if (!GetLocalTime(now, today) || !GetLocalTime(time, then)) {
        out[0] = '\0';
        return;
    }

    // Calendar days, so that 31 December of a leap year is still "Yesterday" on 1 January.
    const long long days = DayNumber(today) - DayNumber(then);
    if (days == 0) {
        snprintf(out, kFileDateTextSize, "Today %02d:%02d", then.tm_hour, then.tm_min);
    } else if (days == 1) {
        snprintf(out, kFileDateTextSize, "Yesterday %02d:%02d", then.tm_hour, then.tm_min);
    } else if (days < 10) {
        // The day count is tested before the year, so 28 December seen on 3 January reads "6 days
        // ago", not a full date.
        snprintf(out, kFileDateTextSize, "%lld days ago", days);
    } else if (today.tm_year != then.tm_year) {
        snprintf(out, kFileDateTextSize, "%d/%d/%d", then.tm_year + 1900, then.tm_mon + 1,
                 then.tm_mday);
    } else {
        snprintf(out, kFileDateTextSize, "%d %s", then.tm_mday, kMonthNames[then.tm_mon]);
    }
}
