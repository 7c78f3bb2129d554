#pragma once
// Forecasters month by month over the series: each month's table, each
// forecaster's forecast and the position it takes, the strategies' values
// and how near the forecasts came. The positions, returns and values are the
// models' own Decimal arithmetic; the risk figures and the tests of the
// forecasts are floating point, worked out from those values apart from them
// (series/backtest_statistics).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/date_text.h"
#include "decimal/decimal.h"
#include "models/forecast_models.h"
#include "series/series_table.h"

struct BacktestPeriod {
    std::int16_t fromYear = 0;
    std::int16_t fromMonth = 1;
    std::int16_t toYear = 0;
    std::int16_t toMonth = 1;
    int day = 1; // of each month; its last day where the month is shorter
};

// What a bonds month earns: a par 30-year bond bought at the month's date
// and sold at the next month's, priced by the calculator; or entry 3's
// arithmetic, compareHoldings' bondReturn at the actual yield.
enum class BondLeg : std::uint8_t { bond, linear };

struct BacktestSettings {
    BacktestPeriod period;
    BondLeg bondLeg = BondLeg::bond;
    Decimal switchCost{}; // percent of the value, each month a model's position changes
};

enum class Holding : std::uint8_t { bonds, bills };

// ---- the months: each one's table and the yield a month later ----

struct SkippedMonth {
    CivilDate date;
    std::string reason;
};

struct CollectedMonth {
    CivilDate date;       // the table's as-of date
    CivilDate actualDate; // the next month's as-of date
    MarketTable table{};
    Decimal actual{};     // A, the 30-year yield at the actual date
    Decimal bondReturn{}; // what a bonds month earned, in percent
    Decimal billReturn{}; // R / 12
};

struct BacktestMonths {
    BacktestSettings settings;
    int monthsAsked = 0;
    std::vector<CollectedMonth> months; // the months with a table, an actual and a bond price
    std::vector<SkippedMonth> skipped;
};

// The as-of date of month `index` (0 for the period's first) and, with
// index + 1, its actual date: day N, or the month's last day where it has
// fewer, so each month's actual date is the next month's as-of date.
CivilDate backtestDate(const BacktestPeriod& period, int index);

BacktestMonths collectBacktestMonths(const SeriesSet& set, const BacktestSettings& settings);

// ---- the forecasters judged over those months ----

// A forecaster: its label and its forecast for each collected month, or none
// for a month it makes no forecast for (a month it only learns from). Every
// figure is taken over the months that every forecaster forecast.
struct Forecaster {
    std::string label;
    std::vector<std::optional<Decimal>> forecasts; // one per collected month
    // Months it had enough history for but could not forecast (a refit
    // whose estimate failed), and the first reason.
    int unforecast = 0;
    std::string unforecastReason;
};

Forecaster fixedForecaster(const std::string& label, const ForecastModel& model, const BacktestMonths& months);
// Model 1 and Model 2 with their fixed coefficients.
std::vector<Forecaster> fixedForecasters(const BacktestMonths& months);

inline constexpr const char* bondsLabel = "100% Bonds";
inline constexpr const char* billsLabel = "100% Bills";
inline constexpr const char* noChangeLabel = "No change";

struct BacktestMonth {
    CivilDate date;                 // the table's as-of date
    CivilDate actualDate;           // the next month's as-of date
    Decimal bondYield{};            // B, the present 30-year yield
    Decimal billRate{};             // R, the present bill rate
    std::vector<Decimal> forecasts; // one per forecaster
    std::vector<Holding> positions; // one per forecaster
    Decimal actual{};               // A
    Decimal bondReturn{};           // what a bonds month earned, in percent
    Decimal billReturn{};
    std::vector<Decimal> values; // each strategy's value after the month
};

struct StrategyOutcome {
    std::string label;
    Decimal endingValue{};
    Decimal totalReturn{};            // ending value - 100
    Decimal simpleAnnual{};           // total return x 12 / months held, the figure entry 3's chart shows
    double compoundAnnual = 0;        // (V / 100)^(12 / n) - 1, in percent
    std::optional<double> volatility; // the monthly returns' sample deviation x sqrt 12; two months or more
    double largestDrawdown = 0;       // in percent of the running peak, 100 at the start included
    std::optional<int> switches;      // months whose position differs from the month before; models only
};

// A test of a forecast's losses against "no change"'s: d = L(model error) -
// L(no-change error), DM = mean d / sqrt(var d / n), p two-sided from the
// normal distribution. None where d does not vary or fewer than two months.
struct LossTest {
    double statistic = 0;
    double pValue = 0;
};

// The direction right, counted over the months where the yield moved.
struct DirectionFigure {
    int hits = 0;
    int monthsMoved = 0;
    double pValue = 1; // two-sided exact binomial against one half
};

struct ForecastQuality {
    std::string label;
    Decimal meanAbsoluteError{}; // yield points, the Decimal mean of |F - A|
    double rootMeanSquaredError = 0;
    std::optional<LossTest> absoluteLoss; // against "no change"; none for "no change" itself
    std::optional<LossTest> squaredLoss;
    std::optional<DirectionFigure> direction; // none for "no change"
};

struct BacktestResult {
    BacktestSettings settings;
    int monthsAsked = 0;
    int monthsLearning = 0; // collected months that some forecaster made no forecast for
    // One line for each forecaster that could not forecast a month it had
    // the history for ("Model 2 refit: 3 months not estimated: ...").
    std::vector<std::string> forecastGaps;
    std::vector<BacktestMonth> months;
    std::vector<SkippedMonth> skipped;
    // Each forecaster's strategy, in the forecasters' order, then 100% Bonds
    // and 100% Bills.
    std::vector<StrategyOutcome> strategies;
    // Each forecaster's quality, then "no change"'s.
    std::vector<ForecastQuality> forecasts;
};

// The number of months from the period's first to its last (0 when it runs
// backwards).
int monthsInPeriod(const BacktestPeriod& period);

BacktestResult judgeBacktest(const BacktestMonths& months, const std::vector<Forecaster>& forecasters);
// Both fixed models over the period.
BacktestResult runBacktest(const SeriesSet& set, const BacktestSettings& settings);

// The significance the summary's words take: p below this.
inline constexpr double significanceLevel = 0.05;
