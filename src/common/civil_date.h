#pragma once
// The program's one calendar date, year, month and day, and its one
// calendar (the Gregorian, std::chrono underneath): month lengths, day
// numbers for distances in days, and the month-advance that keeps the day or
// takes the month's last. The calculator, the series, the backtest and the
// command line all count on these.

#include <cstdint>

struct CivilDate {
    std::int16_t year = 0;
    std::int16_t month = 1;
    std::int16_t day = 1;

    friend constexpr bool operator==(CivilDate a, CivilDate b) = default;
};

// Years are 16-bit, as everywhere in the program: a year outside them is
// taken as the 16-bit year it wraps to.
bool isLeapYear(std::int32_t year);
// Days in a month 1 to 12 of a year; 0 for a month outside them.
std::int16_t daysInMonth(std::int32_t month, std::int32_t year);
// The month's English name, "January" to "December"; empty outside them.
const char* monthName(std::int32_t month);

// Days since 1970-01-01 (negative before it). A day past the month's end
// counts on into the next month, as the day count of a bond does.
std::int32_t dayNumberOf(CivilDate date);
CivilDate dateOfDayNumber(std::int32_t dayNumber);

// Day `day` of the month, or the month's last day where it has fewer.
CivilDate dayOfMonth(int year, int month, int day);
// The same day `months` months later (earlier when negative), or the last day
// of that month where the day does not exist in it. The month must be 1 to
// 12; the year wraps in 16 bits, as the calculator's arithmetic does.
CivilDate monthsAway(CivilDate date, int months);
