/*
 * Checks, converts and writes calendar dates, leaving month lengths and leap years to std::chrono.
 * The parsers set their results only when the whole text is right; the other functions check
 * nothing and rely on a date that is already valid.
 */
#include "series/series_date.h"

#include <chrono>

namespace {

namespace chr = std::chrono;

chr::year_month_day civil(SeriesDate date)
{
    return chr::year_month_day{chr::year{date.year}, chr::month{static_cast<unsigned>(date.month)},
                               chr::day{static_cast<unsigned>(date.day)}};
}

bool digitsOnly(std::string_view text)
{
    // An empty text passes, so the callers fix the length first. Signs and blanks are refused,
    // which leaves number nothing but digits to read.
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

int number(std::string_view digits)
{
    int value = 0;
    for (const char c : digits) {
        value = value * 10 + (c - '0');
    }
    return value;
}

} // namespace

std::int32_t dayNumberOf(SeriesDate date)
{
    return static_cast<std::int32_t>(chr::sys_days{civil(date)}.time_since_epoch().count());
}

SeriesDate dateOfDayNumber(std::int32_t dayNumber)
{
    const chr::year_month_day ymd{chr::sys_days{chr::days{dayNumber}}};
    return {static_cast<std::int16_t>(static_cast<int>(ymd.year())),
            static_cast<std::int16_t>(static_cast<unsigned>(ymd.month())),
            static_cast<std::int16_t>(static_cast<unsigned>(ymd.day()))};
}

bool parseIsoMonth(std::string_view text, std::int16_t& year, std::int16_t& month)
{
    if (text.size() != 7 || text[4] != '-' || !digitsOnly(text.substr(0, 4)) || !digitsOnly(text.substr(5, 2))) {
        return false;
    }
    const int y = number(text.substr(0, 4));
    const int m = number(text.substr(5, 2));
    if (y < 1 || m < 1 || m > 12) {
        return false;
    }
    year = static_cast<std::int16_t>(y);
    month = static_cast<std::int16_t>(m);
    return true;
}

bool parseIsoDate(std::string_view text, SeriesDate& date)
{
    std::int16_t year = 0;
    std::int16_t month = 0;
    if (text.size() != 10 || text[7] != '-' || !parseIsoMonth(text.substr(0, 7), year, month) ||
        !digitsOnly(text.substr(8, 2))) {
        return false;
    }
    const SeriesDate found{year, month, static_cast<std::int16_t>(number(text.substr(8, 2)))};
    // civil accepts a day that does not exist and ok() finds it out: 2023-02-29 is refused,
    // 2024-02-29 taken.
    if (found.day < 1 || !civil(found).ok()) {
        return false;
    }
    date = found;
    return true;
}

TextLine isoDateText(SeriesDate date)
{
    char text[16];
    const auto put = [&text](int at, int value, int width) {
        // Digits are laid from the right and filled up with zeros, so year 5 gives 0005.
        for (int i = width - 1; i >= 0; --i) {
            text[at + i] = static_cast<char>('0' + value % 10);
            value /= 10;
        }
    };
    put(0, date.year, 4);
    text[4] = '-';
    put(5, date.month, 2);
    text[7] = '-';
    put(8, date.day, 2);
    return TextLine(std::string_view(text, 10));
}

SeriesDate dayOfMonth(int year, int month, int day)
{
    const chr::year_month_day_last last{chr::year{year} / chr::month{static_cast<unsigned>(month)} / chr::last};
    const int lastDay = static_cast<int>(static_cast<unsigned>(last.day()));
    // Only a day past the end is changed: 31 in February 2023 becomes 28.
    return {static_cast<std::int16_t>(year), static_cast<std::int16_t>(month),
            static_cast<std::int16_t>(day > lastDay ? lastDay : day)};
}

SeriesDate monthsAway(SeriesDate date, int months)
{
    // Months are counted with January as 0: 2024-01-31 and 1 month make 24289, which is year 2024
    // and remainder 1, so February, and the day becomes 29. Another step from there keeps the 29,
    // so a series of dates on the 31st must be stepped from its first date.
    const int count = date.year * 12 + (date.month - 1) + months;
    return dayOfMonth(count / 12, count % 12 + 1, date.day);
}
