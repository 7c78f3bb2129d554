// The backtest's floating-point figures against values worked out apart:
// textbook quantiles of the normal distribution, binomial tails summed
// exactly in fractions, and Diebold-Mariano statistics computed once with
// Python's statistics module on the errors below.

#include "series/backtest_statistics.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

TEST(BacktestStatistics, NormalAndBinomialPValues)
{
    struct NormalCase {
        double statistic;
        double p;
    };
    for (const NormalCase c : {NormalCase{0, 1},
                               {1, 0.31731050786291415},
                               {-1, 0.31731050786291415},
                               {1.959963984540054, 0.05},
                               {2.5758293035489, 0.01},
                               {3.2905267314919, 0.001},
                               {40, 0}}) {
        EXPECT_NEAR(normalTwoSidedPValue(c.statistic), c.p, 1e-12) << c.statistic;
    }

    struct BinomialCase {
        int hits;
        int trials;
        double p;
    };
    for (const BinomialCase c : {
             BinomialCase{0, 3, 0.25},        // 2 x 1/8
             {3, 3, 0.25},                    // the other tail
             {2, 3, 1},                       // 2 x 4/8
             {1, 10, 0.021484375},            // 2 x 11/1024
             {5, 10, 1},                      // the middle: at most 1
             {24, 49, 1},                     // twice a tail of more than a half
             {60, 100, 0.05688793364098079},  //
             {242, 457, 0.22385752429352063}, // 53 % of 457
             {0, 0, 1},                       // no month moved
         }) {
        EXPECT_NEAR(binomialTwoSidedPValue(c.hits, c.trials), c.p, 1e-12) << c.hits << " of " << c.trials;
    }
}

TEST(BacktestStatistics, CompoundRateVolatilityAndDrawdown)
{
    EXPECT_NEAR(compoundAnnualReturn(110, 12), 10, 1e-12);
    EXPECT_NEAR(compoundAnnualReturn(121, 24), 10, 1e-12);
    EXPECT_NEAR(compoundAnnualReturn(50, 6), -75, 1e-12); // a half twice over in a year
    EXPECT_NEAR(compoundAnnualReturn(101, 1), 12.682503013196972, 1e-9);
    EXPECT_EQ(compoundAnnualReturn(100, 0), 0);

    EXPECT_NEAR(*annualisedVolatility(std::vector<double>{1, -1}), 4.898979485566357, 1e-12);
    EXPECT_NEAR(*annualisedVolatility(std::vector<double>{2, -1, 0.5, -2, 3}), 7.1414284285428495, 1e-12);
    EXPECT_FALSE(annualisedVolatility(std::vector<double>{2}).has_value());

    struct DrawdownCase {
        std::vector<double> values;
        double drawdown;
    };
    for (const DrawdownCase& c : {
             DrawdownCase{{110, 99, 120, 90}, 25}, // from the later, higher peak
             {{90, 95}, 10},                       // from the start's 100
             {{101, 102}, 0},
             {{}, 0},
         }) {
        EXPECT_NEAR(largestDrawdown(c.values), c.drawdown, 1e-12);
    }
}

TEST(BacktestStatistics, DieboldMarianoOnAbsoluteAndSquaredLoss)
{
    // 0.31, -0.12, ... yield points, as the Decimals store them.
    const std::vector<std::int64_t> model{31000, -12000, 45000, -27000, 8000, -36000, 22000, 19000, -5000, 41000};
    const std::vector<std::int64_t> noChange{20000, -25000, 30000, -10000, 15000, -20000, 5000, 25000, -15000, 30000};
    const std::optional<DieboldMariano> absolute = dieboldMariano(model, noChange, Loss::absolute);
    ASSERT_TRUE(absolute.has_value());
    EXPECT_NEAR(absolute->statistic, 1.295447728052294, 1e-12);
    EXPECT_NEAR(absolute->pValue, 0.1951658224404479, 1e-12);
    const std::optional<DieboldMariano> squared = dieboldMariano(model, noChange, Loss::squared);
    ASSERT_TRUE(squared.has_value());
    EXPECT_NEAR(squared->statistic, 1.8805459393286592, 1e-12);
    EXPECT_NEAR(squared->pValue, 0.06003371159069858, 1e-12);
    // The other way round: the sign turns, the p-value stays.
    EXPECT_NEAR(dieboldMariano(noChange, model, Loss::absolute)->statistic, -1.295447728052294, 1e-12);

    // No test where the difference of the losses never varies, or with one
    // month. |0.3| - |0.2| and |0.1| - |0| are the same exactly, though not
    // in binary fractions.
    EXPECT_FALSE(dieboldMariano(model, model, Loss::squared).has_value());
    EXPECT_FALSE(
        dieboldMariano(std::vector<std::int64_t>{30000, 10000}, std::vector<std::int64_t>{-20000, 0}, Loss::absolute)
            .has_value());
    EXPECT_FALSE(
        dieboldMariano(std::vector<std::int64_t>{10000}, std::vector<std::int64_t>{20000}, Loss::absolute).has_value());
}

} // namespace
