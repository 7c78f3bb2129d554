#pragma once
// Dates written as text: the one reader of every date the program takes,
// whatever writes it (the command line's options, a series file's date
// column, a CSV's as-of date). Each layout is a function here that finds the
// year, month and day in the text; `calendarDate` then checks them against
// the calendar, so every layout tells a text that is no date from a date
// that does not exist ("February 2014 has 28 days") the same way.

#include <cstdint>
#include <string>
#include <string_view>

#include "common/civil_date.h"
#include "common/text_line.h"

enum class DateFault {
    none,
    notADate, // not the layout's shape
    month,    // a month outside 1 to 12
    year,     // a year outside 1 to 9999
    day,      // a day the month does not have
};

struct DateReading {
    CivilDate date;
    DateFault fault = DateFault::notADate;

    bool ok() const { return fault == DateFault::none; }
};

// The figures of a date as found, checked: the month first, then the year,
// then the day.
DateReading calendarDate(long year, long month, long day);

// "Y-M-D": digits, '-', digits, '-', digits, each run as long as it likes
// ("2024-3-1", "2024-03-01"). The command line's form.
DateReading readYearMonthDay(std::string_view text);
// "Y-M" as a month of a year ("2024-3", "2024-03"); the day is 1.
DateReading readYearMonth(std::string_view text);

// Why a reading is not a date, in words: "February 2014 has 28 days",
// "month must be from 1 to 12", or `"TEXT" is not a date SHAPE`. Empty for a
// date.
std::string dateProblem(const DateReading& reading, std::string_view text, std::string_view shape);

// "YYYY-MM-DD".
TextLine isoDateText(CivilDate date);
