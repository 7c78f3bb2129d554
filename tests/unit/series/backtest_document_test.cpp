// The backtest's document under the viewer's heading, and its chart figures.

#include "series/backtest_document.h"

#include <gtest/gtest.h>

#include "series/backtest_chart.h"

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
    for (const char* label : {"Model 1", "Model 2", "100% Bonds", "100% Bills"}) {
        StrategyOutcome s;
        s.label = label;
        r.strategies.push_back(s);
    }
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

TEST(BacktestChart, TakesTheStrategiesAndNamesThePeriod)
{
    const ChartFigures f = backtestChartFigures(twoMonths());
    EXPECT_STREQ(f.strategies[2].label, "100% Bonds");
    EXPECT_EQ(f.strategies[1].endingValue, fromStored(12345678901));
    EXPECT_EQ(f.strategies[1].annualYield, fromStored(1));
    EXPECT_EQ(f.periodNote, "Backtest Covers 2 Months, 2024-01-01 to 2024-03-01");
    EXPECT_EQ(backtestChartFigures(BacktestResult{}).periodNote, "Backtest Covers 0 Months");
}

} // namespace
