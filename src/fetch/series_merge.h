#pragma once
// A series' new observations merged into the ones its file already holds,
// and the merged series written back as a file the series reader reads.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "series/series_file.h"

// A date the file already has, on which the source now gives another value:
// the file's value is kept, and the difference is told.
struct ChangedValue {
    std::int32_t dayNumber = 0;
    Decimal kept{};
    Decimal offered{};
};

struct SeriesMerge {
    std::vector<Observation> observations; // rising dates
    std::size_t newDays = 0;               // dates the file did not have
    std::vector<ChangedValue> changed;
};

// Both in rising order of date. A date in `kept` keeps its value.
SeriesMerge mergeObservations(const std::vector<Observation>& kept, const std::vector<Observation>& fetched);

// A value as a series file holds it: no blanks, no trailing zeros of its
// decimals, no point without them ("4.08", "-0.5", "4779").
std::string seriesValueText(Decimal value);

// A header "observation_date,NAME", then a line "YYYY-MM-DD,VALUE" for each
// observation.
std::string seriesFileText(std::string_view valueName, const std::vector<Observation>& observations);
