// The backtest's document under the viewer's heading, and its chart figures.

#include "series/backtest_document.h"

#include <gtest/gtest.h>

#include <array>

#include "series/backtest_chart.h"

#include "series/backtest_results.h"

namespace {

BacktestResult twoMonths()
{
    BacktestResult r;
    r.settings.period = {2024, 1, 2024, 3, 1};
    r.monthsAsked = 3;
    BacktestMonth m;
    m.date = {2024, 1, 1};
    m.actualDate = {2024, 2, 1};
    m.actual = fromStored(425000);
    m.forecasts = {fromStored(431234), fromStored(-1)};
    m.values = {fromStored(10012345), fromStored(12345678901), fromStored(1), fromStored(2)};
    r.months.push_back(m);
    m.date = {2024, 2, 1};
    m.actualDate = {2024, 3, 1};
    r.months.push_back(m);
    r.skipped.push_back({{2024, 3, 1},
                         "actual: 30 YEAR T-BOND YIELD (DGS30.csv): nothing from 2024-03-25 to "
                         "2024-04-01, the last before is 2024-03-09"});
    addFixedStrategies(r);
    r.strategies[1].endingValue = fromStored(12345678901);
    r.strategies[1].totalReturn = fromStored(12335678901);
    r.strategies[1].simpleAnnual = fromStored(1);
    return r;
}

TEST(BacktestDocument, PutsEachFigureUnderItsHeadingWithinTheTextArea)
{
    const std::vector<std::string> lines = backtestDocument(twoMonths());
    // The heading's last letters: "Actual" 19, "Model 1" 31, "Model 2" 44,
    // "Model 1" 56, "Model 2" 67 (the viewer shows both from column 4).
    EXPECT_EQ(lines[0], "2024-02-01   4.25000     4.31234     -0.00001   100.12345 123456.78901");
    EXPECT_EQ(lines[1].substr(0, 10), "2024-03-01");
    for (const std::string& line : lines) {
        EXPECT_LE(line.size(), documentWidth) << line;
    }
    const auto at = [&lines](const std::string& text) {
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].starts_with(text)) {
                return i;
            }
        }
        return lines.size();
    };
    EXPECT_EQ(lines[at("Model 2 ")], "Model 2         123456.78901  123356.78901        0.00001");
    const std::size_t skipped = at("Skipped months:");
    ASSERT_LT(skipped + 2, lines.size());
    EXPECT_EQ(lines[skipped + 1], "2024-03-01 actual: 30 YEAR T-BOND YIELD (DGS30.csv): nothing from");
    EXPECT_EQ(lines[skipped + 2], "           2024-03-25 to 2024-04-01, the last before is 2024-03-09");
}

TEST(BacktestChart, TakesTheStrategiesRoundedAsShownScaledToTheirOwnFigures)
{
    BacktestResult r = twoMonths();
    // Ending values and simple annual figures as the backtest gives them,
    // and as the chart shows them: two places and one, rounded.
    struct Figure {
        std::int64_t endingValue, simpleAnnual, shownValue, shownAnnual;
    };
    const std::array<Figure, 4> figures{{
        {10012345, 34000, 10012000, 30000},   // 100.12345 and 0.34: 100.12 and 0.3
        {10012500, -25000, 10013000, -30000}, // halves away from zero
        {9999500, 123456, 10000000, 120000},  //
        {10001000, 4999, 10001000, 0},        //
    }};
    for (std::size_t k = 0; k < 4; ++k) {
        r.strategies[k].endingValue = fromStored(figures[k].endingValue);
        r.strategies[k].simpleAnnual = fromStored(figures[k].simpleAnnual);
    }
    const ChartFigures f = backtestChartFigures(r);
    for (std::size_t k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        EXPECT_STREQ(f.strategies[k].label, accuracyFigures[k].label);
        EXPECT_EQ(f.strategies[k].endingValue.stored, figures[k].shownValue);
        EXPECT_EQ(f.strategies[k].annualYield.stored, figures[k].shownAnnual);
    }
    // The tallest, 1.2, in 12 steps of 0.1: each under 1 % still a bar.
    EXPECT_EQ(f.percentPerStep.stored, 10000);
    EXPECT_EQ(f.periodNote, "Backtest: 2 Months Held, 2024-01-01 to 2024-03-01");

    // Beside the menu's own figures a step is a whole percent, as there.
    for (std::size_t k = 0; k < 4; ++k) {
        r.strategies[k].simpleAnnual = accuracyFigures[k].annualYield;
    }
    r.strategies[2].simpleAnnual = fromStored(-1800000);
    EXPECT_EQ(backtestChartFigures(r).percentPerStep.stored, 100000);

    r.months.pop_back();
    EXPECT_EQ(backtestChartFigures(r).periodNote, "Backtest: 1 Month Held, 2024-01-01 to 2024-02-01");
    EXPECT_EQ(backtestChartFigures(BacktestResult{}).periodNote, "Backtest: 0 Months Held");
}

} // namespace
