/*
 * Sorts a private copy of the values and picks by position, leaving the caller's order alone.
 */
#include "statistics.h"

#include <algorithm>

namespace bench {

double median(std::vector<double> values)
{
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double percentile90(std::vector<double> values)
{
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    // The rank is 0.9n rounded up in whole numbers: 15 values give 144 / 10 = 14, so index 13.
    const std::size_t index = std::min(values.size() - 1, (values.size() * 9 + 9) / 10 - 1);
    return values[index];
}

} // namespace bench
