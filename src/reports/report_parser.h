#pragma once
// Turning the lines the reader finds into figures and the report date. None
// of these reports an error: a figure that does not read well simply reads
// as less (see parseReportValue).

#include <cstdint>

#include "common/text_line.h"
#include "decimal/decimal.h"
#include "reports/series_rules.h"

// The characters of the line that hold the rule's figure.
TextLine extractReportField(const SeriesRule& rule, const TextLine& line);

// The figure in a field. errorStatus is the program-wide status, which the
// text conversion and the quotient leave behind; nobody looks at it here.
Decimal parseReportValue(const TextLine& field, std::uint8_t& errorStatus);

// 1 to 5 digits up to 32767, leading zeros allowed; anything else is 0.
std::int16_t parseShortInteger(const TextLine& text);

// Updates the parts of the date that the line yields; the others stay.
void parseReportDate(const TextLine& line, std::int16_t& day, std::int16_t& month, std::int16_t& year);
