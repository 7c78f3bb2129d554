#include "series/backtest_chart.h"

#include <string>

namespace {

// The stored integer rounded to a multiple of `unit`, halves away from zero:
// the chart cuts its figures to two places and one, so what it is given is
// already rounded to them.
Decimal roundedTo(Decimal value, std::int64_t unit)
{
    const std::int64_t half = unit / 2;
    const std::int64_t v = value.stored;
    return fromStored(v >= 0 ? (v + half) / unit * unit : -((-v + half) / unit * unit));
}

// The least step of 1, 2 or 5 times a power of ten (from a hundredth of a
// percent) that keeps the tallest bar within 18 steps, 180 pixels: a bar for
// every figure the chart can show, the tallest below the screen's top.
Decimal stepFor(const ChartFigures& figures)
{
    std::int64_t largest = 0;
    for (const AccuracyFigure& f : figures.strategies) {
        const std::int64_t a = f.annualYield.stored < 0 ? -f.annualYield.stored : f.annualYield.stored;
        largest = a > largest ? a : largest;
    }
    for (std::int64_t power = 1000;; power *= 10) {
        for (const std::int64_t k : {1, 2, 5}) {
            if (largest / (k * power) <= 18 || power > 100000000000LL) {
                return fromStored(k * power);
            }
        }
    }
}

} // namespace

ChartFigures backtestChartFigures(const BacktestResult& result)
{
    ChartFigures figures{};
    // Model 1, Model 2, then 100% Bonds and 100% Bills: the first two
    // strategies and the last two, whatever else was judged beside them.
    const std::size_t count = result.strategies.size();
    for (std::size_t k = 0; k < strategyCount; ++k) {
        figures.strategies[k] = {accuracyFigures[k].label, fromStored(10000000), Decimal{}};
        if (count >= strategyCount) {
            const StrategyOutcome& s = result.strategies[k < 2 ? k : count - strategyCount + k];
            figures.strategies[k].endingValue = roundedTo(s.endingValue, 1000);
            figures.strategies[k].annualYield = roundedTo(s.simpleAnnual, 10000);
        }
    }
    figures.percentPerStep = stepFor(figures);
    // "Backtest: 408 Months Held, 1990-01-01 to 2025-01-01": from the first
    // month's table to the last month's actual, in the room the fixed note
    // had.
    const std::size_t held = result.months.size();
    std::string note = "Backtest: " + std::to_string(held) + (held == 1 ? " Month" : " Months") + " Held";
    if (!result.months.empty()) {
        note += ", " + std::string(isoDateText(result.months.front().date).view()) + " to " +
                std::string(isoDateText(result.months.back().actualDate).view());
    }
    figures.periodNote = TextLine(note);
    return figures;
}
