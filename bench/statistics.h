#pragma once
// Figures over a step's runs: the median, and the 90th percentile by nearest
// rank. Both take the values in any order and give 0 for none.

#include <vector>

namespace bench {

// The middle value; with an even count, the mean of the two middle ones.
double median(std::vector<double> values);
// The smallest value that at least 90% of the values do not exceed.
double percentile90(std::vector<double> values);

} // namespace bench
