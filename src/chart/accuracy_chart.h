#pragma once

#include <array>
#include <cstdint>

#include "console/console.h"
#include "decimal/decimal.h"

// One strategy of the chart: the value at the end of the six months of 100
// at their start, and the annual yield in percent.
struct AccuracyFigure {
    const char* label;
    Decimal endingValue;
    Decimal annualYield;
};

inline constexpr std::array<AccuracyFigure, 4> accuracyFigures{{
    {"Model 1", fromStored(9800600), fromStored(-400000)},
    {"Model 2", fromStored(9800600), fromStored(-400000)},
    {"100% Bonds", fromStored(9672700), fromStored(-665000)},
    {"100% Bills", fromStored(10234600), fromStored(460000)},
}};

// Menu entry 3: the accuracy figures and bars in the graphics mode.
void showAccuracyChart(Console& con);

// Draws the bar of strategy 1 to 4 for a working annual yield; a negative
// yield is made positive in place, which is why it works on a copy.
void drawAccuracyBar(Console& con, std::int16_t strategy, Decimal& annualYield);
