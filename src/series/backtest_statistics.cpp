#include "series/backtest_statistics.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

// Boost's root finders include <iostream> for a debugging print pbond never
// turns on; that header's static stream set-up would run at every start of
// the program, the full screen's too. Marked as included, it is left out (a
// use of it would not compile).
#define _GLIBCXX_IOSTREAM 1
#include <boost/math/distributions/binomial.hpp>
#include <boost/math/distributions/normal.hpp>

namespace {

double mean(std::span<const double> xs)
{
    double sum = 0;
    for (const double x : xs) {
        sum += x;
    }
    return sum / static_cast<double>(xs.size());
}

// The sample variance, n - 1 in the denominator; needs two values.
double sampleVariance(std::span<const double> xs, double centre)
{
    double sum = 0;
    for (const double x : xs) {
        sum += (x - centre) * (x - centre);
    }
    return sum / static_cast<double>(xs.size() - 1);
}

// Exact: an error of a few hundred points squared is far inside 64 bits.
std::int64_t lossOf(std::int64_t error, Loss loss)
{
    return loss == Loss::absolute ? (error < 0 ? -error : error) : error * error;
}

} // namespace

double compoundAnnualReturn(double endingValue, int months)
{
    if (months <= 0 || endingValue <= 0) {
        return months <= 0 ? 0 : -100;
    }
    return (std::pow(endingValue / 100, 12.0 / months) - 1) * 100;
}

std::optional<double> annualisedVolatility(std::span<const double> monthlyReturns)
{
    if (monthlyReturns.size() < 2) {
        return std::nullopt;
    }
    return std::sqrt(sampleVariance(monthlyReturns, mean(monthlyReturns))) * std::sqrt(12.0);
}

double largestDrawdown(std::span<const double> values)
{
    double peak = 100;
    double largest = 0;
    for (const double v : values) {
        peak = std::max(peak, v);
        if (peak > 0) {
            largest = std::max(largest, (peak - v) / peak * 100);
        }
    }
    return largest;
}

double normalTwoSidedPValue(double statistic)
{
    const boost::math::normal standard;
    // The upper tail by its complement keeps its digits far out.
    return std::min(1.0, 2 * boost::math::cdf(boost::math::complement(standard, std::fabs(statistic))));
}

std::optional<DieboldMariano> dieboldMariano(std::span<const std::int64_t> errors,
                                             std::span<const std::int64_t> benchmarkErrors, Loss loss)
{
    const std::size_t n = std::min(errors.size(), benchmarkErrors.size());
    if (n < 2) {
        return std::nullopt;
    }
    std::vector<std::int64_t> exact(n);
    for (std::size_t i = 0; i < n; ++i) {
        exact[i] = lossOf(errors[i], loss) - lossOf(benchmarkErrors[i], loss);
    }
    if (std::all_of(exact.begin(), exact.end(), [&](std::int64_t x) { return x == exact[0]; })) {
        return std::nullopt;
    }
    const std::vector<double> d(exact.begin(), exact.end());
    const double m = mean(d);
    const double variance = sampleVariance(d, m);
    DieboldMariano test;
    test.statistic = m / std::sqrt(variance / static_cast<double>(n));
    test.pValue = normalTwoSidedPValue(test.statistic);
    return test;
}

double binomialTwoSidedPValue(int hits, int trials)
{
    if (trials <= 0 || hits < 0 || hits > trials) {
        return 1;
    }
    const boost::math::binomial fair(trials, 0.5);
    const int tail = std::min(hits, trials - hits);
    return std::min(1.0, 2 * boost::math::cdf(fair, tail));
}
