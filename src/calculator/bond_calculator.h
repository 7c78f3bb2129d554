#pragma once
// Menu entry 6: the yield-to-price calculator.

#include <cstdint>

#include "calculator/calculator_state.h"
#include "console/console.h"

// Starts from the fixed inputs on every visit. Today's year is the market
// table's asOfYear, passed here as todayYear: the calculator sets and edits it.
void runBondCalculator(Console& con, CalculatorState& inputs, std::int16_t& todayYear);
