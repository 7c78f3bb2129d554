#pragma once
// The result block of the calculator from the print position (row 11): the
// coupon period on five lines, an empty row, the conventional bond's prices,
// an empty row and the zero bond's price. Inputs it cannot price give one
// line naming the input at fault instead. Leaves the print position at
// column 0 of the row after the last line.

#include <cstdint>

#include "calculator/calculator_state.h"
#include "common/text_line.h"
#include "console/console.h"
#include "decimal/decimal.h"

void calculateBond(Console& con, const CalculatorState& inputs, std::int16_t todayYear);

// One price line: label, whole points, point, N-ths (rounded to the nearest,
// halves up), then the full text of the price.
void showFractionalPrice(Console& con, Decimal price, std::int16_t n, const TextLine& label);
