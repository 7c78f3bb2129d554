#pragma once
// What was read from each series' file, for the user to check a folder
// before trusting a table or a backtest built on it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/civil_date.h"
#include "series/series_table.h"

struct SeriesSummary {
    int series = 0;
    std::string title; // the table's, without its trailing blanks
    std::string file;
    SeriesFileLayout layout;
    std::size_t observations = 0;
    CivilDate first{}; // of the observations, when there are any
    CivilDate last{};
    // The most days between two observations one after the other, and
    // those two; 0 with fewer than two.
    std::int32_t longestGapDays = 0;
    CivilDate gapFrom{};
    CivilDate gapTo{};
};

SeriesSummary summarizeSeries(const SeriesSet& set, int series);
std::array<SeriesSummary, seriesCount + 1> summarizeSeriesSet(const SeriesSet& set);
