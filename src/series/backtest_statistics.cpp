#include "series/backtest_statistics.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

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

double lossOf(double error, Loss loss)
{
    return loss == Loss::absolute ? std::fabs(error) : error * error;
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

std::optional<DieboldMariano> dieboldMariano(std::span<const double> errors, std::span<const double> benchmarkErrors,
                                             Loss loss)
{
    const std::size_t n = std::min(errors.size(), benchmarkErrors.size());
    if (n < 2) {
        return std::nullopt;
    }
    std::vector<double> d(n);
    for (std::size_t i = 0; i < n; ++i) {
        d[i] = lossOf(errors[i], loss) - lossOf(benchmarkErrors[i], loss);
    }
    const double m = mean(d);
    const double variance = sampleVariance(d, m);
    if (!(variance > 0)) {
        return std::nullopt;
    }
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
