// The backtest's judgement over a hand-made case of four months: each
// model's positions from its forecasts, the values with and without a cost
// for each switch, the risk figures and the tests of the forecasts, all
// worked out here by hand (the values on the Decimals' cut arithmetic, the
// floating-point figures once with Python's statistics module).

#include "series/backtest.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "series/backtest_summary.h"

namespace {

// B = 5 and R = 6 every month: a bill month earns 0.5. A forecast of 4.9
// takes bonds (its bond return 2.41666 beats 0.5), 5.1 takes bills.
// The bond returns are given; the actual yields fall, rise, stay and fall.
constexpr std::array<std::int64_t, 4> bondReturns{200000, -100000, 300000, -200000};
constexpr std::array<std::int64_t, 4> actuals{480000, 520000, 500000, 490000};

BacktestMonths fourMonths(Decimal cost)
{
    BacktestMonths c;
    c.settings.period = {2024, 1, 2024, 4, 1};
    c.settings.switchCost = cost;
    c.monthsAsked = 4;
    for (std::int16_t i = 0; i < 4; ++i) {
        CollectedMonth m;
        m.date = {2024, static_cast<std::int16_t>(i + 1), 1};
        m.actualDate = {2024, static_cast<std::int16_t>(i + 2), 1};
        m.table.presentColumn[1] = fromStored(500000);
        m.table.presentColumn[2] = fromStored(600000);
        m.actual = fromStored(actuals[static_cast<std::size_t>(i)]);
        m.bondReturn = fromStored(bondReturns[static_cast<std::size_t>(i)]);
        m.billReturn = fromStored(50000);
        c.months.push_back(m);
    }
    return c;
}

Forecaster forecaster(const char* label, std::array<std::int64_t, 4> forecasts)
{
    Forecaster f;
    f.label = label;
    for (const std::int64_t v : forecasts) {
        f.forecasts.emplace_back(fromStored(v));
    }
    return f;
}

// X: bonds, bonds, bills, bonds. Y: bills, bonds, bonds, bills.
const std::vector<Forecaster> both{forecaster("X", {490000, 490000, 510000, 490000}),
                                   forecaster("Y", {510000, 490000, 490000, 510000})};

TEST(BacktestJudgement, ValuesAndRiskFiguresOfEachStrategyWithAndWithoutCosts)
{
    struct Expected {
        std::array<std::int64_t, 4> values; // after each month
        std::int64_t simpleAnnual;
        double compound;
        double volatility;
        double drawdown;
        std::optional<int> switches;
    };
    struct Case {
        std::int64_t cost;
        std::array<Expected, 4> strategies; // X, Y, 100% Bonds, 100% Bills
    };
    const Expected bonds{{10200000, 10098000, 10400940, 10192922},
                         578766,
                         5.900034728677617,
                         8.246201923790599,
                         1.9999923083875097,
                         std::nullopt};
    const Expected bills{
        {10050000, 10100250, 10150751, 10201504}, 604512, 6.167749770109143, 1.2145998310457324e-05, 0, std::nullopt};
    const Case cases[] = {
        {0,
         {{{{10200000, 10098000, 10148490, 9945521},
            -163437,
            -1.6254822848341566,
            6.062168073882024,
            2.4948921568627513,
            2},
           {{10050000, 9949500, 10247985, 10299224},
            897672,
            9.248004108677122,
            5.744564217812679,
            0.9999999999999956,
            2},
           bonds,
           bills}}},
        // 0.5 % of the value before the month, each time the position
        // changes: 100.98 - 0.5049 = 100.4751, then its bill month.
        {50000,
         {{{{10200000, 10098000, 10097747, 9846314},
            -461058,
            -4.540084837116853,
            6.524775981691896,
            3.467509803921573,
            2},
           {{10050000, 9899753, 10196745, 10196490},
            589470,
            6.0112835751816585,
            6.475331911912457,
            1.4949950248756243,
            2},
           bonds,
           bills}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cost);
        const BacktestResult r = judgeBacktest(fourMonths(fromStored(c.cost)), both);
        ASSERT_EQ(r.months.size(), 4U);
        ASSERT_EQ(r.strategies.size(), 4U);
        EXPECT_EQ(r.months[2].positions, (std::vector<Holding>{Holding::bills, Holding::bonds}));
        const std::array<const char*, 4> labels{"X", "Y", "100% Bonds", "100% Bills"};
        for (std::size_t k = 0; k < 4; ++k) {
            SCOPED_TRACE(labels[k]);
            const StrategyOutcome& s = r.strategies[k];
            const Expected& e = c.strategies[k];
            EXPECT_EQ(s.label, labels[k]);
            for (std::size_t i = 0; i < 4; ++i) {
                EXPECT_EQ(r.months[i].values[k].stored, e.values[i]) << i;
            }
            EXPECT_EQ(s.endingValue.stored, e.values[3]);
            EXPECT_EQ(s.totalReturn.stored, e.values[3] - 10000000);
            EXPECT_EQ(s.simpleAnnual.stored, e.simpleAnnual);
            EXPECT_NEAR(s.compoundAnnual, e.compound, 1e-9);
            ASSERT_TRUE(s.volatility.has_value());
            EXPECT_NEAR(*s.volatility, e.volatility, 1e-9);
            EXPECT_NEAR(s.largestDrawdown, e.drawdown, 1e-9);
            EXPECT_EQ(s.switches, e.switches);
        }
    }
}

TEST(BacktestJudgement, ErrorsTestsAndDirectionOfEachForecast)
{
    const BacktestResult r = judgeBacktest(fourMonths({}), both);
    ASSERT_EQ(r.forecasts.size(), 3U);
    const ForecastQuality& x = r.forecasts[0];
    const ForecastQuality& y = r.forecasts[1];
    const ForecastQuality& none = r.forecasts[2];
    EXPECT_EQ(none.label, "No change");

    // Errors F - A: X 0.1, -0.3, 0.1, 0; Y 0.3, -0.3, -0.1, 0.2; no change
    // 0.2, -0.2, 0, 0.1.
    EXPECT_EQ(x.meanAbsoluteError.stored, 12500);
    EXPECT_EQ(y.meanAbsoluteError.stored, 22500);
    EXPECT_EQ(none.meanAbsoluteError.stored, 12500);
    EXPECT_NEAR(x.rootMeanSquaredError, 0.16583123951776998, 1e-12);
    EXPECT_NEAR(y.rootMeanSquaredError, 0.23979157616563598, 1e-12);
    EXPECT_NEAR(none.rootMeanSquaredError, 0.15, 1e-12);

    // X against no change: absolute d = -0.1, 0.1, 0.1, -0.1, a mean of 0.
    ASSERT_TRUE(x.absoluteLoss && x.squaredLoss);
    EXPECT_NEAR(x.absoluteLoss->statistic, 0, 1e-12);
    EXPECT_NEAR(x.absoluteLoss->pValue, 1, 1e-12);
    EXPECT_NEAR(x.squaredLoss->statistic, 0.29277002188455975, 1e-9);
    EXPECT_NEAR(x.squaredLoss->pValue, 0.7696979437812899, 1e-9);
    // Y loses by 0.1 in absolute error every month: d never varies, no test.
    EXPECT_FALSE(y.absoluteLoss.has_value());
    ASSERT_TRUE(y.squaredLoss.has_value());
    EXPECT_NEAR(y.squaredLoss->statistic, 3.6556307750696546, 1e-9);
    EXPECT_NEAR(y.squaredLoss->pValue, 0.0002565503830557301, 1e-9);
    EXPECT_FALSE(none.absoluteLoss || none.squaredLoss);

    // The yield moved in three months (not the third): X right in the first
    // and the last, Y in none.
    ASSERT_TRUE(x.direction && y.direction);
    EXPECT_EQ(x.direction->hits, 2);
    EXPECT_EQ(x.direction->monthsMoved, 3);
    EXPECT_NEAR(x.direction->pValue, 1, 1e-12);
    EXPECT_EQ(y.direction->hits, 0);
    EXPECT_NEAR(y.direction->pValue, 0.25, 1e-12);
    EXPECT_FALSE(none.direction.has_value());
}

TEST(BacktestJudgement, EveryFigureIsTakenOverTheMonthsEveryForecasterForecast)
{
    // A third forecaster that only learns from the first month.
    std::vector<Forecaster> three = both;
    three.push_back(forecaster("Z", {490000, 490000, 490000, 490000}));
    three[2].forecasts[0].reset();
    const BacktestResult r = judgeBacktest(fourMonths({}), three);
    EXPECT_EQ(r.monthsLearning, 1);
    ASSERT_EQ(r.months.size(), 3U);
    EXPECT_EQ(r.months[0].date, (CivilDate{2024, 2, 1}));
    ASSERT_EQ(r.strategies.size(), 5U);
    EXPECT_EQ(r.strategies[3].label, "100% Bonds");
    // From 100 in February: -1 %, +3 %, -2 %: 99, 101.97, 99.9306.
    EXPECT_EQ(r.strategies[3].endingValue.stored, 9993060);
    EXPECT_EQ(r.strategies[2].endingValue.stored, 9993060); // Z always held bonds
    EXPECT_EQ(r.strategies[2].switches, 0);
    EXPECT_EQ(r.strategies[0].switches, 2); // X from February: bonds, bills, bonds
    EXPECT_EQ(r.forecasts[3].label, "No change");
    EXPECT_EQ(r.forecasts[3].meanAbsoluteError.stored, 10000); // 0.2, 0, 0.1 over three months
}

} // namespace

namespace {

TEST(BacktestSummary, SaysWhichForecastBeatNoChangeAndHowSurely)
{
    // Z: the actual yield itself, always right.
    std::vector<Forecaster> three = both;
    three.push_back(forecaster("Z", actuals));
    const std::vector<std::string> lines = backtestSummary(judgeBacktest(fourMonths({}), three));
    std::string text;
    for (const std::string& line : lines) {
        EXPECT_LE(line.size(), summaryWidth) << line;
        text += (line.starts_with("  ") ? line.substr(1) : "\n" + line);
    }
    for (const char* words : {
             "\nBacktest 2024-01 to 2024-04, day 1: 4 months, 4 held, 0 skipped",
             "\nCompound annual return: -1.63% for X, 9.25% for Y, ",
             "\nBy a significant margin (p < 0.05), Z beat \"no change\" on absolute or squared loss.",
             "\nX tied with \"no change\" on absolute loss (DM 0.00, p = 1.000, not significant) and lost to \"no "
             "change\" on squared loss (DM 0.29, p = 0.770, not significant).",
             "\nX had the direction right in 2 of the 3 months the yield moved (p = 1.000, not significant).",
             "\nY: too few months, or errors too alike, to test against \"no change\".",
             "\nY had the direction right in 0 of the 3 months the yield moved (p = 0.250, not significant).",
             "\nZ beat \"no change\" on absolute loss (DM -2.61, p = 0.009, significant) and beat \"no change\" on "
             "squared loss (DM -2.18, p = 0.029, significant).",
         }) {
        EXPECT_NE(text.find(words), std::string::npos) << words << "\nin:" << text;
    }
    EXPECT_EQ(text.find("Skipped"), std::string::npos);
}

} // namespace
