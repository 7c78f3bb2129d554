// The example folder that the README and the e2e tests start from, read and
// judged. The figures were worked out apart from pbond, by
// tests/unit/series/example_figures.py from the same files; a series read
// from the wrong file or column, or a strategy judged wrong, shows here as
// a figure that moved. The linear bond leg agrees to the last digit; the
// bond leg to within the cuts of the calculator's arithmetic.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "console/file_channel.h"
#include "series/backtest.h"
#include "series/series_reader.h"
#include "series/series_table.h"

namespace {

const std::string exampleFolder = std::string(PBOND_SOURCE_DATA_DIR) + "/../examples/series";

struct ExampleFolder : ::testing::Test {
    std::uint8_t status = 0;
    FileChannel files;
    SeriesSet set;

    void SetUp() override
    {
        files.errorStatus = &status;
        ASSERT_EQ(joinedProblems(readSeriesFolder(files, exampleFolder, set)), "");
    }
};

TEST_F(ExampleFolder, TheTableForADateHoldsEachSeriesFromItsOwnFile)
{
    const TableForDate built = buildTableForDate(set, {2024, 3, 1});
    ASSERT_EQ(built.gap.series, 0);
    // Present, -1 Month, -2 Months, in stored hundred-thousandths.
    const std::array<std::array<std::int64_t, 3>, seriesCount + 1> expected{{
        {},
        {117000, 125000, 131000},             // 30-year bond, DGS30
        {215000, 209000, 200000},             // 3-month bill, DTB3
        {456264637, 471036968, 470926846},    // S&P 500, sp500 Close
        {448000, 445000, 436000},             // prime, DPRIME
        {12469550, 12616540, 12546050},       // yen, DEXJPUS
        {120610, 120760, 120400},             // Canadian dollar, DEXCAUS
        {1969405897, 1867887427, 1826687713}, // Nikkei, nikkei Close
        {1492439429, 1458976521, 1477961033}, // Toronto, tsx Close
    }};
    for (int s = 1; s <= seriesCount; ++s) {
        const auto i = static_cast<std::size_t>(s);
        SCOPED_TRACE(seriesTitle(s));
        EXPECT_EQ(built.table.presentColumn[i].stored, expected[i][0]);
        EXPECT_EQ(built.table.oneMonthBackColumn[i].stored, expected[i][1]);
        EXPECT_EQ(built.table.twoMonthsBackColumn[i].stored, expected[i][2]);
    }
}

// Each strategy's ending value as the script works it, with either bond leg.
const struct {
    const char* label;
    std::int64_t linear; // stored, to the last digit
    double bond;
} endings[] = {
    {"Model 1", 14895826, 132.44938},
    {"Model 2", 18990448, 149.39842},
    {"100% Bonds", 12825878, 140.28360},
    {"100% Bills", 10880278, 108.80278},
};

// 2020-04 to 2024-11 on day 1, with its months and strategies counted.
BacktestResult exampleBacktest(const SeriesSet& set, BondLeg leg)
{
    BacktestSettings settings;
    settings.period = {2020, 4, 2024, 11, 1};
    settings.bondLeg = leg;
    BacktestResult r = runBacktest(set, settings);
    EXPECT_EQ(r.months.size(), 51u);
    EXPECT_EQ(r.skipped.size(), 5u);
    EXPECT_EQ(r.strategies.size(), std::size(endings));
    r.strategies.resize(std::size(endings)); // what the tests index, whatever came
    for (std::size_t k = 0; k < std::size(endings); ++k) {
        EXPECT_EQ(r.strategies[k].label, endings[k].label);
    }
    return r;
}

TEST_F(ExampleFolder, TheBacktestsStrategiesEndWhereTheyShould)
{
    const BacktestResult r = exampleBacktest(set, BondLeg::linear);
    for (std::size_t k = 0; k < std::size(endings); ++k) {
        EXPECT_EQ(r.strategies[k].endingValue.stored, endings[k].linear) << endings[k].label;
    }
}

// Each month's position as the script prints it: B bonds, - bills.
std::string positionsOf(const BacktestResult& r, std::size_t forecaster)
{
    std::string held;
    for (const BacktestMonth& m : r.months) {
        held += m.positions[forecaster] == Holding::bonds ? 'B' : '-';
    }
    return held;
}

double figure(Decimal d)
{
    return static_cast<double>(d.stored) / 100000.0;
}

TEST_F(ExampleFolder, TheBondLegEndsWhereATextbookBondDoes)
{
    const BacktestResult r = exampleBacktest(set, BondLeg::bond);

    // The script prices each month's bond exactly; the calculator cuts every
    // product and quotient to five places. With yields of two places and
    // under 3.1 %, its half-yield base is exact; the binomial factor for the
    // period's fraction, common to all 61 discount factors, is off by at most
    // 1.7e-5, each factor's last cut by at most 1e-5 of it and the fraction's
    // cut moves a factor by under 2e-7 of it; the 62 quotients' cuts come to
    // at most 3e-5. So a price (at most 110 here) lies within 0.0025 of the
    // textbook's; the worst of these 51 months is 0.00115. An ending value V
    // moves by at most V x the sum, over its bond months, of 0.0025 /
    // (100 + r), r that month's return (at least -8.2 here): for 51 months
    // of bonds at 150 that is 0.21, and the values' own cuts add 0.001.
    constexpr double tolerance = 0.25;
    for (std::size_t k = 0; k < std::size(endings); ++k) {
        EXPECT_NEAR(figure(r.strategies[k].endingValue), endings[k].bond, tolerance) << endings[k].label;
    }
    // The bills leg has no bond in it: the same as the linear leg's, to the
    // last digit.
    EXPECT_EQ(r.strategies[3].endingValue.stored, endings[3].linear);

    // The positions come from the forecasts alone, so they are the script's
    // to the month.
    EXPECT_EQ(positionsOf(r, 0), "B-BB--B--BB-B-BBBBB-B-BB--B-B-BB-BB-BBBB-BB--BB--B-");
    EXPECT_EQ(positionsOf(r, 1), "BBBB-BB---BBB--BBBB-BBBB--B-B-BB-BB--BBB-B---BB----");
    EXPECT_EQ(r.strategies[0].switches, 31);
    EXPECT_EQ(r.strategies[1].switches, 23);
}

} // namespace
