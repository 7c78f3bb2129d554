#pragma once
// Whole numbers, figures and calendar dates in text that comes from outside
// (a CSV, a command line), each with the reason when it is not one. Only the
// command line uses these, so they may allocate.

#include <cstdint>
#include <string>
#include <string_view>

#include "decimal/decimal.h"

// An optional '-' and digits, from `min` to `max`: "is not a whole number"
// for any other shape, "is out of range" for one outside the bounds.
bool readWholeNumber(std::string_view text, long min, long max, long& value, std::string& problem);

// A number in the table's decimal form (a
// sign, at most 12 digits before the point and 5 after it).
bool readFigure(std::string_view text, Decimal& value, std::string& problem);

// Why day, month and year are not a calendar date (month 1 to 12, a day the
// month has, a year from 1 to 9999): "February 2014 has 28 days". Empty for a
// date.
std::string calendarDateProblem(long day, long month, long year);

struct YearMonthDay {
    std::int16_t year = 0;
    std::int16_t month = 0;
    std::int16_t day = 0;
};

// "Y-M-D" as a calendar date.
bool readDate(std::string_view text, YearMonthDay& date, std::string& problem);
