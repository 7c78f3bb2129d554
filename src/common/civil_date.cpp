/*
 * Does the program's date arithmetic by turning a CivilDate into std::chrono types and back.
 * Distances in days go through a count from 1970-01-01, and steps in months through a count of
 * months from year 0. Years are narrowed to 16 bits on the way in and out.
 */
#include "common/civil_date.h"

#include <chrono>

namespace {

namespace chr = std::chrono;

chr::year yearOf(std::int32_t year)
{
    return chr::year{static_cast<std::int16_t>(year)};
}

chr::year_month_day civil(CivilDate date)
{
    return chr::year_month_day{yearOf(date.year), chr::month{static_cast<unsigned>(date.month)},
                               chr::day{static_cast<unsigned>(date.day)}};
}

// Keeps the low 16 bits: 67560 becomes 2024 and -1 stays -1.
std::int16_t wrap16(std::int32_t value)
{
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint32_t>(value) & 0xFFFFu));
}

} // namespace

bool isLeapYear(std::int32_t year)
{
    return yearOf(year).is_leap();
}

std::int16_t daysInMonth(std::int32_t month, std::int32_t year)
{
    if (month < 1 || month > 12) {
        return 0;
    }
    const chr::year_month_day_last last{yearOf(year) / chr::month{static_cast<unsigned>(month)} / chr::last};
    return static_cast<std::int16_t>(static_cast<unsigned>(last.day()));
}

const char* monthName(std::int32_t month)
{
    constexpr const char* names[13] = {"",     "January", "February",  "March",   "April",    "May",     "June",
                                       "July", "August",  "September", "October", "November", "December"};
    return month >= 1 && month <= 12 ? names[month] : "";
}

// The month must be 1 to 12. 2024-02-30 is February 1 plus 29 days, the number of 2024-03-01, and
// dateOfDayNumber gives back that later date.
std::int32_t dayNumberOf(CivilDate date)
{
    // sys_days of a day past the month's end counts on from the month's
    // first day.
    return static_cast<std::int32_t>(chr::sys_days{civil(date)}.time_since_epoch().count());
}

CivilDate dateOfDayNumber(std::int32_t dayNumber)
{
    const chr::year_month_day ymd{chr::sys_days{chr::days{dayNumber}}};
    return {static_cast<std::int16_t>(static_cast<int>(ymd.year())),
            static_cast<std::int16_t>(static_cast<unsigned>(ymd.month())),
            static_cast<std::int16_t>(static_cast<unsigned>(ymd.day()))};
}

// Only the upper end is limited: a day below 1 passes through unchanged.
CivilDate dayOfMonth(int year, int month, int day)
{
    const int lastDay = daysInMonth(month, year);
    return {wrap16(year), static_cast<std::int16_t>(month), static_cast<std::int16_t>(day > lastDay ? lastDay : day)};
}

CivilDate monthsAway(CivilDate date, int months)
{
    // Months from January of year 0. For 2024-01-31 and 1 month it is 24289, which gives year
    // 2024, month 2 and, cut to the month's end, day 29. A count of -1 gives year -1, month 12.
    const std::int32_t count = std::int32_t{date.year} * 12 + (date.month - 1) + months;
    // Floor division: a month before year 0 belongs to a negative year.
    const std::int32_t year = count >= 0 ? count / 12 : -((-count + 11) / 12);
    return dayOfMonth(wrap16(year), count - year * 12 + 1, date.day);
}
