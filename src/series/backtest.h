#pragma once
// Both models month by month over the series: each month's table and
// forecasts, the position each model takes, the four strategies' values and
// how near the forecasts came, all on the models' own Decimal arithmetic.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/date_text.h"
#include "decimal/decimal.h"
#include "series/series_table.h"

struct BacktestPeriod {
    std::int16_t fromYear = 0;
    std::int16_t fromMonth = 1;
    std::int16_t toYear = 0;
    std::int16_t toMonth = 1;
    int day = 1; // of each month; its last day where the month is shorter
};

enum class Holding : std::uint8_t { bonds, bills };

// The strategies, in the chart's order, and the forecasts judged.
inline constexpr int strategyCount = 4;
inline constexpr std::array<const char*, strategyCount> strategyLabels{"Model 1", "Model 2", "100% Bonds",
                                                                       "100% Bills"};
inline constexpr int forecastCount = 3;
inline constexpr std::array<const char*, forecastCount> forecastLabels{"Model 1", "Model 2", "No change"};

struct BacktestMonth {
    CivilDate date;       // the table's as-of date
    CivilDate actualDate; // one month later
    Decimal bondYield{};  // B, the present 30-year yield
    Decimal billRate{};   // R, the present bill rate
    std::array<Decimal, 2> forecasts{};
    std::array<Holding, 2> positions{};
    Decimal actual{};     // A, the 30-year yield one month later
    Decimal bondReturn{}; // realised, compareHoldings(B, R, A)
    Decimal billReturn{};
    std::array<Decimal, strategyCount> values{}; // each strategy's value after the month
};

struct SkippedMonth {
    CivilDate date;
    std::string reason;
};

struct StrategyOutcome {
    Decimal endingValue{};
    Decimal totalReturn{}; // ending value - 100
    Decimal annualYield{}; // total return x 12 / months held
};

struct ForecastQuality {
    Decimal meanAbsoluteError{}; // yield points
    int hits = 0;                // months the direction was right
    Decimal hitRate{};           // hits x 100 / months held, in percent
};

struct BacktestResult {
    BacktestPeriod period;
    int monthsAsked = 0;
    std::vector<BacktestMonth> months;
    std::vector<SkippedMonth> skipped;
    std::array<StrategyOutcome, strategyCount> strategies{};
    std::array<ForecastQuality, forecastCount> forecasts{};
};

// The number of months from the period's first to its last (0 when it runs
// backwards).
int monthsInPeriod(const BacktestPeriod& period);

BacktestResult runBacktest(const SeriesSet& set, const BacktestPeriod& period);
