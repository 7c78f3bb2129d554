#pragma once
// Both models re-estimated on the backtest's own months: once over a whole
// period (`pbond fit`), or walk-forward, month by month on the months whose
// actual yield was known by then (`pbond backtest --refit`). The estimates
// are floating point (series/model_fit); each forecast is the models' own
// Decimal arithmetic with the coefficients kept to five places.

#include <array>
#include <string>

#include "models/forecast_models.h"
#include "series/backtest.h"
#include "series/model_fit.h"

// Each model's fit over every collected month.
struct ModelsFit {
    std::array<LeastSquaresFit, 2> fits{};
};
ModelsFit fitModels(const BacktestMonths& months);

// The months a refit learns from: all before it (expanding) or the last N.
enum class RefitWindow : std::uint8_t { expanding, rolling };

struct RefitSettings {
    RefitWindow window = RefitWindow::expanding;
    int rollingMonths = 0; // N, with rolling
    int minMonths = 36;    // a month is forecast only with at least this many to learn from
};

// The model re-estimated for every collected month on the months before it
// whose actual date is on or before its as-of date, and its forecast from
// those coefficients; none for a month with too few such months, or whose
// fit fails.
Forecaster refitForecaster(const std::string& label, const ForecastModel& model, const BacktestMonths& months,
                           const RefitSettings& settings);
