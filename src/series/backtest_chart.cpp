#include "series/backtest_chart.h"

#include <string>

ChartFigures backtestChartFigures(const BacktestResult& result)
{
    ChartFigures figures{};
    // Model 1, Model 2, then 100% Bonds and 100% Bills: the first two
    // strategies and the last two, whatever else was judged beside them.
    const std::size_t count = result.strategies.size();
    for (std::size_t k = 0; k < 4 && count >= 4; ++k) {
        const StrategyOutcome& s = result.strategies[k < 2 ? k : count - 4 + k];
        figures.strategies[k] = {accuracyFigures[k].label, s.endingValue, s.simpleAnnual};
    }
    // "Backtest Covers 408 Months, 1990-01-01 to 2025-01-01": from the first
    // table to the last actual, in the room the fixed note had.
    const std::size_t held = result.months.size();
    std::string note = "Backtest Covers " + std::to_string(held) + (held == 1 ? " Month" : " Months");
    if (!result.months.empty()) {
        note += ", " + std::string(isoDateText(result.months.front().date).view()) + " to " +
                std::string(isoDateText(result.months.back().actualDate).view());
    }
    figures.periodNote = TextLine(note);
    return figures;
}
