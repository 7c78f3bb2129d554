#include "series/backtest_chart.h"

#include <string>

ChartFigures backtestChartFigures(const BacktestResult& result)
{
    ChartFigures figures{};
    for (std::size_t k = 0; k < strategyCount; ++k) {
        figures.strategies[k] = {strategyLabels[k], result.strategies[k].endingValue, result.strategies[k].annualYield};
    }
    // "Backtest Covers 408 Months, 1990-01-01 to 2025-01-01": from the first
    // table to the last actual, in the room the fixed note had.
    std::string note = "Backtest Covers " + std::to_string(result.months.size()) + " Months";
    if (!result.months.empty()) {
        note += ", " + std::string(isoDateText(result.months.front().date).view()) + " to " +
                std::string(isoDateText(result.months.back().actualDate).view());
    }
    figures.periodNote = TextLine(note);
    return figures;
}
