/*
 * Runs median and percentile90 over one table of inputs, from no values to twenty.
 */
#include "statistics.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>

namespace bench {
namespace {

// The value at rank k is k itself, so an expected percentile in the table can be read as its rank.
std::vector<double> oneTo(int n)
{
    std::vector<double> values(static_cast<std::size_t>(n));
    std::iota(values.begin(), values.end(), 1.0);
    return values;
}

TEST(BenchStatistics, MedianAndNinetiethPercentile)
{
    struct Case {
        const char* what;
        std::vector<double> values;
        double median, p90;
    } cases[] = {
        {"a step no run reached", {}, 0, 0},
        {"a smoke run: one sample", {4}, 4, 4},
        {"even count: the mean of the middle two", {3, 1}, 2, 3},
        {"odd count, out of order", {5, 1, 3}, 3, 5},
        {"ten runs: the ninth, not interpolated", oneTo(10), 5.5, 9},
        {"fifteen runs: rank 14, rounded up from 13.5", oneTo(15), 8, 14},
        {"twenty runs", oneTo(20), 10.5, 18},
    };
    for (const Case& c : cases) {
        // Names the row in a failure message; EXPECT lets the remaining rows run after one fails.
        SCOPED_TRACE(c.what);
        EXPECT_DOUBLE_EQ(median(c.values), c.median);
        EXPECT_DOUBLE_EQ(percentile90(c.values), c.p90);
    }
}

} // namespace
} // namespace bench
