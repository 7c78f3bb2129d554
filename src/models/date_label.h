#pragma once
// The date of a results line, " 31-January-1994": the day as a six-character
// whole number, the month's name and the year's last four characters.

#include <cstdint>

#include "common/text_line.h"

// A month outside 1 to 12 has no name (the results screen wraps it first).
TextLine formatDateLabel(std::int16_t day, std::int16_t month, std::int16_t year);
