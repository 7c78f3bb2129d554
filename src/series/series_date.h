#pragma once
// Calendar dates of the series files: a date that exists, its day number for
// distances in days, and the same day a number of months away.

#include <cstdint>
#include <string_view>

#include "common/text_line.h"

struct SeriesDate {
    std::int16_t year = 0;
    std::int16_t month = 1;
    std::int16_t day = 1;

    friend constexpr bool operator==(SeriesDate a, SeriesDate b) = default;
};

// Days since 1970-01-01 (negative before it).
std::int32_t dayNumberOf(SeriesDate date);
SeriesDate dateOfDayNumber(std::int32_t dayNumber);

// "YYYY-MM-DD", four digits, two and two, a date that exists; nothing else.
bool parseIsoDate(std::string_view text, SeriesDate& date);
// "YYYY-MM", a month of a year from 1 to 9999.
bool parseIsoMonth(std::string_view text, std::int16_t& year, std::int16_t& month);
TextLine isoDateText(SeriesDate date);

// Day `day` of the month, or the month's last day where it has fewer.
SeriesDate dayOfMonth(int year, int month, int day);
// The same day `months` months later (earlier when negative), or the last day
// of that month where the day does not exist in it.
SeriesDate monthsAway(SeriesDate date, int months);
