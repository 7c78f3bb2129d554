#pragma once
// Whole numbers and figures in text that comes from outside
// (a CSV, a command line), each with the reason when it is not one. Only the
// command line uses these, so they may allocate.

#include <string>
#include <string_view>

#include "decimal/decimal.h"

// An optional '-' and digits, from `min` to `max`: "is not a whole number"
// for any other shape, "is out of range" for one outside the bounds.
bool readWholeNumber(std::string_view text, long min, long max, long& value, std::string& problem);

// A number in the table's decimal form (a
// sign, at most 12 digits before the point and 5 after it).
bool readFigure(std::string_view text, Decimal& value, std::string& problem);
