#pragma once
// What the accuracy chart shows: four strategies, each with its value at the
// end of the period of 100 at its start and its annual yield in percent, and
// the line that names the period. The fixed figures are the menu's.

#include <array>

#include "common/text_line.h"
#include "decimal/decimal.h"

struct AccuracyFigure {
    const char* label;
    Decimal endingValue;
    Decimal annualYield;
};

struct ChartFigures {
    std::array<AccuracyFigure, 4> strategies;
    TextLine periodNote;
};

inline constexpr ChartFigures fixedChartFigures{
    {{
        {"Model 1", fromStored(9800600), fromStored(-400000)},
        {"Model 2", fromStored(9800600), fromStored(-400000)},
        {"100% Bonds", fromStored(9672700), fromStored(-665000)},
        {"100% Bills", fromStored(10234600), fromStored(460000)},
    }},
    TextLine("Future Results Cover Only 6 Months, July 1 to January 1"),
};
inline constexpr const std::array<AccuracyFigure, 4>& accuracyFigures = fixedChartFigures.strategies;
