#pragma once
// The market table for any date from the eight series: each value the last
// observation on or before the date, and no older than a week.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/date_text.h"
#include "market/market_table.h"
#include "series/series_file.h"

// An observation counts for a date up to this many days after its own.
inline constexpr std::int32_t freshDays = 7;

struct SeriesSet {
    std::array<std::vector<Observation>, seriesCount + 1> series{}; // 1 to 8, rising dates
    std::array<std::string, seriesCount + 1> fileNames{};           // the file each came from
    std::array<SeriesFileLayout, seriesCount + 1> layouts{};        // and how it was read
};

// The last observation of the series on or before the day, or null.
const Observation* lastObservationOnOrBefore(const std::vector<Observation>& series, std::int32_t dayNumber);

// Why a value cannot be had: the series, the date it was wanted for, and the
// last observation on or before it (none when there is none).
struct SeriesGap {
    int series = 0; // 0: no gap
    CivilDate wanted;
    bool anyBefore = false;
    CivilDate lastFound;
};

struct SeriesValue {
    Decimal value{};
    SeriesGap gap;
};
SeriesValue seriesValueFor(const SeriesSet& set, int series, CivilDate date);

struct TableForDate {
    MarketTable table{}; // titles set, as-of date the date
    SeriesGap gap;       // the first value that could not be had
};
// The present column for the date, the -1 Month and -2 Months columns for
// the same day one and two months before it (their last day where it does
// not exist).
TableForDate buildTableForDate(const SeriesSet& set, CivilDate date);

// "30 YEAR T-BOND YIELD (DGS30.csv): nothing from 2024-02-23 to 2024-03-01,
// the last before is 2024-01-31"
std::string describeSeriesGap(const SeriesSet& set, const SeriesGap& gap);
