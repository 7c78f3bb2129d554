#pragma once
// Turning the lines the reader finds into figures and the report date. A
// figure is read exactly or not at all: one that is not a plain number, or
// that does not stand within its field, comes back with the reason, and the
// import refuses the files rather than compute from a wrong reading.

#include <cstdint>

#include "common/text_line.h"
#include "decimal/decimal.h"
#include "reports/series_rules.h"

// The characters of the line that hold the rule's figure.
TextLine extractReportField(const SeriesRule& rule, const TextLine& line);

// Why a field gives no figure (none: it gives one).
enum class FigureFault : std::uint8_t {
    none,
    missing,      // nothing but blanks and the line end
    notPlain,     // a sign, a comma, a letter, a tab, a second point...
    runsPast,     // the character after the field continues the figure
    startsBefore, // the character before the field continues it
};

// The figure is the field's first word, or its last for a figure that ends
// its line (the prime rate).
enum class FigureWord : std::uint8_t { first, last };

struct ReportFigure {
    Decimal value{}; // 0 unless the fault is none
    FigureFault fault = FigureFault::none;
    // The figure as written, for a message: the word in the field, and for a
    // figure that runs on, with the digits and points beyond the field.
    TextLine text;
    // Where the field stands on the line, counted from 1 (readReportFigure).
    std::int16_t firstColumn = 0;
    std::int16_t lastColumn = 0;
};

// The figure in a field on its own: blanks and the line end trimmed, then the
// word; digits with at most one point, at most 12 before it. Decimals past
// the fifth are cut. errorStatus is the program-wide status, which the text
// conversion leaves behind. Whatever lies outside the field is not looked at.
ReportFigure parseReportValue(const TextLine& field, std::uint8_t& errorStatus, FigureWord word = FigureWord::first);

// The rule's figure on the line: the field's figure, refused as well when the
// character just beyond either end of the field continues it.
ReportFigure readReportFigure(const SeriesRule& rule, const TextLine& line, std::uint8_t& errorStatus);

// 1 to 5 digits up to 32767, leading zeros allowed; anything else is 0.
std::int16_t parseShortInteger(const TextLine& text);

// The first part of a date that a "Report for" line lacks, in the order the
// date is written; dayNotInMonth: its day is no day of its month.
enum class DatePart : std::uint8_t { none, month, day, dayNotInMonth, year };

// Updates the parts of the date that the line yields and leaves the others
// as they were; returns the first part it could not find. The day is the
// greatest whole number of one or two digits written just before a comma
// (a longer run is a year), and must lie within its month (February has 29
// days in a leap year, and on a line without a year).
DatePart parseReportDate(const TextLine& line, std::int16_t& day, std::int16_t& month, std::int16_t& year);

// The day as the line writes it (what parseReportDate rules on), or -1 when
// it writes none.
std::int16_t reportDayWritten(const TextLine& line);

// The years a "Report for" line may give.
inline constexpr std::int16_t firstReportYear = 1900;
inline constexpr std::int16_t lastReportYear = 2099;
