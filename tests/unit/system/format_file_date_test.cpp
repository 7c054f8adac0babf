#include "system/format_file_date.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>

namespace {

// Seconds since 1970 of a local date and time; mktime makes the cases hold in any time zone.
long long LocalSeconds(int year, int month, int day, int hour, int minute)
{
    std::tm date{};
    date.tm_year = year - 1900;
    date.tm_mon = month - 1;
    date.tm_mday = day;
    date.tm_hour = hour;
    date.tm_min = minute;
    date.tm_isdst = -1;
    return static_cast<long long>(mktime(&date));
}

}  // namespace

TEST(FormatFileDate, TextDependsOnCalendarDaysBeforeNow)
{
    struct Row {
        long long now;
        long long then;
        const char* expected;
    };
    const long long april20 = LocalSeconds(2023, 4, 20, 12, 0);
    const Row rows[] = {
        {april20, april20 - 30 * 60, "Today 11:30"},
        {april20, LocalSeconds(2023, 4, 20, 0, 5), "Today 00:05"},
        {april20, LocalSeconds(2023, 4, 19, 23, 59), "Yesterday 23:59"},
        {april20, LocalSeconds(2023, 4, 17, 8, 0), "3 days ago"},
        {april20, LocalSeconds(2023, 4, 11, 8, 0), "9 days ago"},
        {april20, LocalSeconds(2023, 4, 10, 8, 0), "10 Apr"},
        {april20, LocalSeconds(2023, 3, 5, 8, 0), "5 Mar"},
        {april20, LocalSeconds(2022, 3, 5, 8, 0), "2022/3/5"},
        // Across the turn of a year: the days still count, the year shows from ten days on.
        {LocalSeconds(2024, 1, 3, 9, 0), LocalSeconds(2023, 12, 30, 9, 0), "4 days ago"},
        {LocalSeconds(2024, 1, 5, 9, 0), LocalSeconds(2023, 12, 20, 9, 0), "2023/12/20"},
        // The last day of a leap year is the day before 1 January, not the same day.
        {LocalSeconds(2025, 1, 1, 9, 0), LocalSeconds(2024, 12, 31, 23, 50), "Yesterday 23:50"},
        {LocalSeconds(2025, 1, 1, 9, 0), LocalSeconds(2024, 12, 30, 9, 0), "2 days ago"},
    };
    for (const Row& row : rows) {
        char text[kFileDateTextSize];
        FormatFileDate(static_cast<unsigned>(row.then), text, row.now);
        EXPECT_EQ(std::string(text), row.expected) << "then " << row.then << ", now " << row.now;
    }
}

TEST(FormatFileDate, CurrentTimeIsToday)
{
    char text[kFileDateTextSize];
    FormatFileDate(static_cast<unsigned>(time(nullptr)), text);
    EXPECT_EQ(std::string(text).rfind("Today ", 0), 0u) << text;
}
