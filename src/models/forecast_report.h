#pragma once
// Both models' forecasts for a market table, with their holding comparisons
// and the date labels of the results screen: a value worked out before any
// screen or command shows it. The results screen draws it; `pbond forecast`
// prints or serialises it.

#include <array>
#include <cstdint>

#include "common/text_line.h"
#include "decimal/decimal.h"
#include "market/market_table.h"
#include "models/forecast_models.h"

struct ModelForecast {
    Decimal forecast{};     // next month's bond yield
    Decimal presentYield{}; // the present bond yield the forecast is set beside
    // " 31-January-1994": the month after the as-of month, and the as-of
    // month itself.
    TextLine predictLabel;
    TextLine presentLabel;
    HoldingComparison holdings{};
};

struct ForecastReport {
    std::array<ModelForecast, 2> models{}; // model 1, then model 2
    // A quotient by a zero base somewhere in the models (it counts as 0).
    bool divisionFault = false;
    // The as-of month and year the results screen keeps in the table: the
    // labels are found by stepping the month forward and back, wrapping it
    // into the year, and a month outside 1 to 12 ends up wrapped.
    std::int16_t keptMonth = 0;
    std::int16_t keptYear = 0;
};

// Works on a copy: the table is left as it is. `models`: Model 1 and
// Model 2, the fixed ones unless given others' coefficients.
using ModelPair = std::array<ForecastModel, 2>;
ForecastReport forecastReport(const MarketTable& table, const ModelPair& models);
ForecastReport forecastReport(const MarketTable& table);

// The lasting effect of showing the results: the as-of month wrapped into
// the year as the report found it, so a later save keeps it.
void keepReportedAsOfDate(MarketTable& table, const ForecastReport& report);

// Rows 13 to 23 of the results screen as text: each model's heading, its
// Predict and Present lines (the figure at column 50) and its two holding
// lines, with an empty row between the models.
constexpr std::size_t forecastReportRowCount = 11;
std::array<TextLine, forecastReportRowCount> forecastReportRows(const ForecastReport& report);

// The holding lines' titles, each ending in a blank.
inline constexpr const char* holdingBondsTitle = "Holding Bonds 1-Month (Yield)(Return) ";
inline constexpr const char* holdingBillsTitle = "Holding Bills 1-Month (Yield)(Return) ";
inline constexpr std::array<const char*, 2> modelHeadings{"MODEL #1", "MODEL #2"};
