#pragma once

#include <array>
#include <cstdint>

#include "chart/chart_figures.h"
#include "console/console.h"
#include "decimal/decimal.h"

// Menu entry 3: the accuracy figures and bars in the graphics mode; the
// same screen for other figures (a backtest's).
void showAccuracyChart(Console& con, const ChartFigures& figures = fixedChartFigures);

// Draws the bar of strategy 1 to 4 for a working annual yield, 10 pixels for
// each whole `percentPerStep` in it; a negative yield is made positive in
// place, which is why it works on a copy. A bar taller than the room above
// the baseline stops at the screen's top.
void drawAccuracyBar(Console& con, std::int16_t strategy, Decimal& annualYield,
                     Decimal percentPerStep = fromStored(100000));
