#include "series/backtest_refit.h"

#include <gtest/gtest.h>

#include <cmath>

#include "models/worked_example.h"
#include "series/moving_table.h"

namespace {

// Months whose actual yield is exactly `coefficients` on Model 1's inputs
// (before the forecast's cuts), from `first` on; each month's actual date
// `lead` months after its as-of date.
void addMonths(BacktestMonths& months, int count, const std::array<std::int64_t, 7>& coefficients, int lead = 1)
{
    MarketTable table;
    fillWorkedExample(table);
    for (int k = 0; k < count; ++k) {
        const int month = static_cast<int>(months.months.size());
        moveTable(table, month);
        double actual = 0;
        for (std::size_t j = 0; j < model1.terms.size(); ++j) {
            actual += static_cast<double>(coefficients[j]) *
                      static_cast<double>(termInput(model1.terms[j], table).value.stored) / 1e10;
        }
        CollectedMonth c;
        c.date = monthsAway({1990, 1, 15}, month);
        c.actualDate = monthsAway(c.date, lead);
        c.table = table;
        c.actual = fromStored(std::llround(actual * 100000));
        months.months.push_back(c);
    }
}

constexpr std::array<std::int64_t, 7> before{110000, -5000, 120000, 2000, -30000, 20000, 7000};
constexpr std::array<std::int64_t, 7> after{90000, 3000, -50000, 1000, 10000, -4000, 2000};

TEST(Refit, ForecastsOnlyWithEnoughMonthsKnownByTheAsOfDate)
{
    for (const int lead : {1, 3}) {
        BacktestMonths months;
        addMonths(months, 20, before, lead);
        const Forecaster f = refitForecaster("Model 1 refit", model1, months, {RefitWindow::expanding, 0, 12});
        ASSERT_EQ(f.forecasts.size(), 20u);
        // A month knows the months whose actual date is on or before it: with
        // actuals three months ahead, the two before it are not yet known.
        const std::size_t firstForecast = 12 + static_cast<std::size_t>(lead) - 1;
        for (std::size_t i = 0; i < f.forecasts.size(); ++i) {
            EXPECT_EQ(f.forecasts[i].has_value(), i >= firstForecast) << "lead " << lead << ", month " << i;
        }
    }
}

TEST(Refit, ExpandingAndRollingWindowsLearnFromTheirOwnMonths)
{
    BacktestMonths months;
    addMonths(months, 40, before);
    addMonths(months, 40, after);
    const ModelWithCoefficients late = withCoefficients(model1, after);
    const ModelWithCoefficients early = withCoefficients(model1, before);
    const Forecaster rolling = refitForecaster("r", model1, months, {RefitWindow::rolling, 30, 30});
    const Forecaster expanding = refitForecaster("e", model1, months, {RefitWindow::expanding, 0, 30});
    // The actuals are kept to five places, so a refit forecast is within a
    // few hundred-thousandths of the coefficients' own.
    const auto off = [&](const Forecaster& f, std::size_t i, const ModelWithCoefficients& truth) {
        EXPECT_TRUE(f.forecasts[i].has_value()) << f.label << " " << i;
        return std::llabs(f.forecasts[i].value_or(Decimal{}).stored -
                          evaluateForecast(truth.model(), months.months[i].table).stored);
    };
    // Before the change both have learnt the first coefficients.
    EXPECT_LE(off(rolling, 35, early), 5);
    EXPECT_LE(off(expanding, 35, early), 5);
    // Thirty months after it the rolling window holds only the new months;
    // the expanding one still mixes both.
    EXPECT_LE(off(rolling, 75, late), 5);
    EXPECT_GT(off(expanding, 75, late), 1000);
}

TEST(Refit, FitsBothModelsOverEveryMonth)
{
    BacktestMonths months;
    addMonths(months, 30, before);
    const ModelsFit fit = fitModels(months);
    ASSERT_EQ(fit.fits[0].fault, "");
    EXPECT_EQ(fit.fits[0].months, 30u);
    EXPECT_EQ(fit.fits[1].terms, 10u);
    std::int64_t stored = 0;
    for (std::size_t j = 0; j < 7; ++j) {
        ASSERT_TRUE(storedCoefficient(fit.fits[0].coefficients[j], stored));
        EXPECT_NEAR(static_cast<double>(stored), static_cast<double>(before[j]), 1000.0) << j;
    }
}

TEST(Refit, MonthsItCannotEstimateAreSaidNotCountedInSilence)
{
    // Twenty months of one unchanging table: the inputs never vary, so no
    // least squares can tell the coefficients apart.
    BacktestMonths months;
    MarketTable table;
    fillWorkedExample(table);
    for (int month = 0; month < 20; ++month) {
        CollectedMonth c;
        c.date = monthsAway({1990, 1, 15}, month);
        c.actualDate = monthsAway(c.date, 1);
        c.table = table;
        c.actual = fromStored(800000);
        months.months.push_back(c);
    }
    std::vector<Forecaster> forecasters = fixedForecasters(months);
    forecasters.push_back(refitForecaster("Model 1 refit", model1, months, {RefitWindow::expanding, 0, 12}));
    EXPECT_EQ(forecasters.back().unforecast, 8);
    const BacktestResult result = judgeBacktest(months, forecasters);
    EXPECT_EQ(result.monthsLearning, 20);
    ASSERT_EQ(result.forecastGaps.size(), 1u);
    EXPECT_EQ(result.forecastGaps[0].rfind("Model 1 refit: 8 months not estimated, counted as learning only: 1991-01-15: ", 0),
              0u)
        << result.forecastGaps[0];
}

} // namespace
