#pragma once
// The result block of the calculator from the print position (row 11): the
// price outcome's rows (see calculator/price_outcome.h), or, for inputs it
// cannot price, the one line naming the input at fault over both prompt
// lines. Leaves the print position at column 0 of the row after the last
// line.

#include "calculator/calculator_state.h"
#include "console/console.h"

void calculateBond(Console& con, const CalculatorState& inputs);
