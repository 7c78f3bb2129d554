#pragma once
// A model's coefficients re-estimated by least squares: the actual yield on
// the model's own term inputs, with no constant, as the fixed models have
// none. Floating point, apart from the Decimal figures: the inputs are taken
// as the forecast takes them (each cut to five places), and the estimate
// goes back into Decimal arithmetic only as coefficients kept to five places.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "decimal/decimal.h"
#include "market/market_table.h"
#include "models/forecast_models.h"

// Each month's term inputs and actual yield, one row per month, for one
// model: worked out once, so that many fits over windows of the months cost
// only the fits.
struct DesignRows {
    std::size_t termCount = 0;
    std::vector<double> inputs;  // row-major, termCount per month
    std::vector<double> actuals; // one per month

    std::size_t rowCount() const { return actuals.size(); }
};

// Adds one month: the model's inputs from the table, and the actual yield.
void addDesignRow(DesignRows& rows, const ForecastModel& model, const MarketTable& table, Decimal actual);

struct LeastSquaresFit {
    // Empty when the coefficients are estimated; else why not: too few
    // months for the terms, or inputs that do not tell the terms apart.
    std::string fault;
    std::size_t months = 0; // n
    std::size_t terms = 0;  // k
    std::array<double, maxModelTerms> coefficients{};
    std::array<double, maxModelTerms> standardErrors{}; // classical: s^2 (X'X)^-1, s^2 = SSR / (n - k)
    std::array<double, maxModelTerms> tStatistics{};
    double residualStandardError = 0; // sqrt(SSR / (n - k))
    double rSquared = 0;              // centred: 1 - SSR / sum (y - mean y)^2
};

// The fit over rows first to first + count - 1, by a QR decomposition of the
// inputs (column-pivoted, so a rank too low is seen rather than divided by).
LeastSquaresFit fitLeastSquares(const DesignRows& rows, std::size_t first, std::size_t count);
LeastSquaresFit fitLeastSquares(const DesignRows& rows);

// A coefficient kept to five places, as a Decimal's stored integer: rounded
// to the nearest. False for a figure no Decimal coefficient can carry.
bool storedCoefficient(double coefficient, std::int64_t& stored);

// The fit's coefficients on the model's terms, each kept to five places.
// False (and `fault` set) when a coefficient cannot be carried.
bool fittedModel(const ForecastModel& base, const LeastSquaresFit& fit, ModelWithCoefficients& out, std::string& fault);
