/*
 * Text becomes a date in two steps: runs of digits between dashes are split off and turned into
 * numbers, then calendarDate checks the numbers and records which one failed. When the split
 * fails, both readers return a default DateReading, whose fault is already notADate. dateProblem
 * later words the fault from the figures kept in the reading, and isoDateText goes the other way,
 * from date to text.
 */
#include "common/date_text.h"

namespace {

// The value of a run of digits; anything past 99999 is out of every range a
// date's figures have, so it reads as 99999.
long number(std::string_view digits)
{
    long value = 0;
    for (const char c : digits) {
        value = value * 10 + (c - '0');
        // Leaving here also keeps a run of any length from overflowing: value is at most 99999
        // before a step, so at most 999999 after it.
        if (value > 99999) {
            return 99999;
        }
    }
    return value;
}

// Runs of digits between single '-': "2024-3-1" holds three. False for any
// other shape (a leading '-' would be a sign, and no year below 1 is a date).
template <std::size_t n> bool dashedNumbers(std::string_view text, long (&values)[n], std::size_t (&widths)[n])
{
    for (std::size_t k = 0; k < n; ++k) {
        // The last run takes all that is left, so a surplus '-' fails allDigits: "2024-3-1-5"
        // leaves "1-5" as the third run.
        const std::size_t dash = k + 1 < n ? text.find('-') : text.size();
        if (dash == std::string_view::npos || !allDigits(text.substr(0, dash))) {
            return false;
        }
        values[k] = number(text.substr(0, dash));
        widths[k] = dash;
        text.remove_prefix(k + 1 < n ? dash + 1 : dash);
    }
    return true;
}

// Fills from the right with leading zeros, 3 in width 2 giving "03". Digits beyond the width are
// dropped, and value must not be negative.
void putDigits(char* at, int value, int width)
{
    for (int i = width - 1; i >= 0; --i) {
        at[i] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
}

} // namespace

DateReading calendarDate(long year, long month, long day)
{
    DateReading reading;
    // The order matters: daysInMonth is asked only once month and year are in range. 2014-2-29
    // passes both and faults on the day.
    if (month < 1 || month > 12) {
        reading.fault = DateFault::month;
    } else if (year < 1 || year > 9999) {
        reading.fault = DateFault::year;
    } else if (day < 1 || day > daysInMonth(static_cast<std::int32_t>(month), static_cast<std::int32_t>(year))) {
        reading.fault = DateFault::day;
    } else {
        reading.fault = DateFault::none;
    }
    // Kept as found, within 16 bits, for the message.
    const auto held = [](long v) { return static_cast<std::int16_t>(v < -32768 ? -32768 : v > 32767 ? 32767 : v); };
    reading.date = {held(year), held(month), held(day)};
    return reading;
}

DateReading readYearMonthDay(std::string_view text)
{
    long values[3] = {};
    std::size_t widths[3] = {};
    if (!dashedNumbers(text, values, widths)) {
        return {};
    }
    return calendarDate(values[0], values[1], values[2]);
}

DateReading readYearMonth(std::string_view text)
{
    long values[2] = {};
    std::size_t widths[2] = {};
    if (!dashedNumbers(text, values, widths)) {
        return {};
    }
    // Day 1 exists in every month, so only the month or the year can fault here.
    return calendarDate(values[0], values[1], 1);
}

std::string dateProblem(const DateReading& reading, std::string_view text, std::string_view shape)
{
    const CivilDate d = reading.date;
    switch (reading.fault) {
    case DateFault::none:
        return {};
    case DateFault::notADate:
        break;
    case DateFault::month:
        return "month must be from 1 to 12";
    case DateFault::year:
        return "year must be from 1 to 9999";
    case DateFault::day: {
        // A day fault means month and year passed their checks, so both can be used here as kept.
        const int days = daysInMonth(d.month, d.year);
        if (d.day < 1) {
            return "day must be from 1 to " + std::to_string(days);
        }
        return std::string(monthName(d.month)) + " " + std::to_string(d.year) + " has " + std::to_string(days) +
               " days";
    }
    }
    return "\"" + std::string(text) + "\" is not a " + std::string(shape);
}

TextLine isoDateText(CivilDate date)
{
    char text[10];
    putDigits(text, date.year, 4);
    text[4] = '-';
    putDigits(text + 5, date.month, 2);
    text[7] = '-';
    putDigits(text + 8, date.day, 2);
    // The length is passed because text has no closing zero byte.
    return TextLine(std::string_view(text, 10));
}
