#pragma once
// What the accuracy chart shows: four strategies, each with its value at the
// end of the period of 100 at its start and its annual yield in percent, the
// line that names the period and the bars' scale. The fixed figures are the
// menu's.

#include <array>
#include <cstddef>

#include "common/text_line.h"
#include "decimal/decimal.h"

// Model 1, Model 2, 100% Bonds, 100% Bills: the bars and labels of the chart.
inline constexpr std::size_t strategyCount = 4;

struct AccuracyFigure {
    const char* label;
    Decimal endingValue;
    Decimal annualYield;
};

struct ChartFigures {
    std::array<AccuracyFigure, strategyCount> strategies;
    TextLine periodNote;
    // The annual yield that each 10 pixels of a bar stand for: a whole
    // percent on the menu's chart, as little as a hundredth where a
    // backtest's figures are small.
    Decimal percentPerStep = fromStored(100000);
};

inline constexpr ChartFigures fixedChartFigures{
    {{
        {"Model 1", fromStored(9800600), fromStored(-400000)},
        {"Model 2", fromStored(9800600), fromStored(-400000)},
        {"100% Bonds", fromStored(9672700), fromStored(-665000)},
        {"100% Bills", fromStored(10234600), fromStored(460000)},
    }},
    TextLine("Future Results Cover Only 6 Months, July 1 to January 1"),
    fromStored(100000),
};
inline constexpr const std::array<AccuracyFigure, strategyCount>& accuracyFigures = fixedChartFigures.strategies;
