#pragma once
// Menu entry 6: the yield-to-price calculator.

#include <cstdint>

#include "calculator/calculator_state.h"
#include "console/console.h"

// Starts from the fixed inputs on every visit, today's year among them.
void runBondCalculator(Console& con, CalculatorState& inputs);
