#pragma once
// The result block of the calculator from the print position (row 11): the
// price outcome's rows (see calculator/price_outcome.h), or, for inputs it
// cannot price, the one line naming the input at fault over both prompt
// lines. Leaves the print position at column 0 of the row after the last
// line.

#include <cstdint>

#include "calculator/calculator_state.h"
#include "common/text_line.h"
#include "console/console.h"
#include "decimal/decimal.h"

void calculateBond(Console& con, const CalculatorState& inputs);

// One price line: label, whole points, point, N-ths (rounded to the nearest,
// halves up), then the full text of the price.
void showFractionalPrice(Console& con, Decimal price, std::int16_t n, const TextLine& label);
