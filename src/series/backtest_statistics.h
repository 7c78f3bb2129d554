#pragma once
// The backtest's floating-point figures: risk figures of a strategy's values
// and tests of a forecast's errors against another's. Kept apart from the
// Decimal arithmetic of the values themselves; the distributions are
// Boost.Math's.

#include <cstdint>
#include <optional>
#include <span>

// (V / 100)^(12 / months) - 1, in percent, for a value V after `months`
// months from 100; 0 for no months.
double compoundAnnualReturn(double endingValue, int months);

// The sample standard deviation of the monthly returns (percent) times the
// square root of 12; none for fewer than two.
std::optional<double> annualisedVolatility(std::span<const double> monthlyReturns);

// The largest fall from a running peak, in percent of that peak, over the
// values after each month, the start's 100 counting as the first peak.
double largestDrawdown(std::span<const double> values);

enum class Loss { absolute, squared };

struct DieboldMariano {
    double statistic = 0;
    double pValue = 0; // two-sided, from the normal distribution
};

// One-step forecasts, so no lag terms: d = L(e) - L(benchmark e), DM = mean d
// / sqrt(sample var d / n). The errors are the Decimals' stored integers, so
// every d is exact and one that never varies is told for certain: then, and
// for fewer than two months, there is no test.
std::optional<DieboldMariano> dieboldMariano(std::span<const std::int64_t> errors,
                                             std::span<const std::int64_t> benchmarkErrors, Loss loss);

// The two-sided exact binomial p-value of `hits` in `trials` against one
// half: twice the smaller tail, at most 1. 1 for no trials.
double binomialTwoSidedPValue(int hits, int trials);

// The two-sided p-value of a standard normal statistic.
double normalTwoSidedPValue(double statistic);
