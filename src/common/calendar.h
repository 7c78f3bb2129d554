#pragma once
// The calendar's month lengths, for the dates the program reads and the
// coupon dates it works out.

#include <cstdint>

constexpr bool isLeapYear(std::int32_t year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// Days in a month 1 to 12 of a year; 0 for a month outside them.
constexpr std::int16_t daysInMonth(std::int32_t month, std::int32_t year)
{
    constexpr std::int16_t days[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) {
        return 0;
    }
    return month == 2 && isLeapYear(year) ? std::int16_t{29} : days[month];
}

// The month's English name, "January" to "December"; empty outside them.
constexpr const char* monthName(std::int32_t month)
{
    constexpr const char* names[13] = {"",     "January", "February",  "March",   "April",    "May",     "June",
                                       "July", "August",  "September", "October", "November", "December"};
    return month >= 1 && month <= 12 ? names[month] : "";
}
