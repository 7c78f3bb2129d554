#pragma once
// The ways a downloaded file writes a day: ISO dates with or without a time
// after them, the year first with slashes or no separator at all, the day
// first with dots, and the slash forms with the month or the day first. A
// text is taken apart here without knowing which slash order its file uses;
// the file settles that for all its lines. Every layout's figures are
// checked by the one calendar (date_text.h).

#include <cstdint>
#include <string_view>

#include "common/date_text.h"

enum class DateLayout : std::uint8_t {
    none,
    dashed,           // 2024-01-31, also 2024-01-31T00:00:00Z and 2024-01-31 00:00:00
    slashedYearFirst, // 2024/01/31
    compact,          // 20240131
    dotted,           // 31.01.2024
    slashed,          // 01/31/2024 or 31/01/2024, the order not yet known
    monthDaySlashed,  // 01/31/2024
    dayMonthSlashed,  // 31/01/2024
};

// "YYYY-MM-DD", "MM/DD/YYYY", ...; "MM/DD/YYYY or DD/MM/YYYY" for slashed.
const char* dateLayoutName(DateLayout layout);

// The order of a slash date, where the user says it or a file shows it.
enum class SlashOrder : std::uint8_t { unknown, monthFirst, dayFirst };

enum class DateTextFault : std::uint8_t {
    none,
    notADate,     // in no layout
    noSuchDay,    // a layout's shape, but no date of the calendar in it
    twoDigitYear, // 01/31/24: which century is not certain
};

// A date as written: the year and the two other numbers in their written
// order, month and day for every layout but dotted (day, month) and slashed
// (unknown until the file settles it).
struct WrittenDate {
    DateLayout layout = DateLayout::none;
    std::int32_t year = 0;
    std::int32_t first = 0;
    std::int32_t second = 0;
    CivilDate date{}; // the date itself, once read, for every layout but slashed
};

DateTextFault readWrittenDate(std::string_view text, WrittenDate& date);

// The slash form with its order: monthDaySlashed or dayMonthSlashed.
DateLayout settledLayout(SlashOrder order);

// The written date read in a layout (slashed settled first, or month first
// for a slash date whose order is not known), checked by the calendar.
DateReading dateIn(const WrittenDate& date, DateLayout layout);
