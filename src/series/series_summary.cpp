/*
 * Boils a series set down to one summary a series, with its span of dates and widest gap; the
 * observations must be in rising date order, as the ends and the gaps are taken from neighbours.
 */
#include "series/series_summary.h"

SeriesSummary summarizeSeries(const SeriesSet& set, int series)
{
    const auto s = static_cast<std::size_t>(series);
    SeriesSummary out;
    out.series = series;
    MarketTable titles;
    setSeriesTitles(titles);
    out.title = std::string(titles.seriesTitles[s].view());
    // For a title of blanks alone the search gives npos, and npos + 1 wraps to 0, so the whole
    // title is erased.
    out.title.erase(out.title.find_last_not_of(' ') + 1);
    out.file = set.fileNames[s];
    out.layout = set.layouts[s];
    const std::vector<Observation>& obs = set.series[s];
    out.observations = obs.size();
    if (obs.empty()) {
        return out;
    }
    out.first = dateOfDayNumber(obs.front().dayNumber);
    out.last = dateOfDayNumber(obs.back().dayNumber);
    for (std::size_t k = 1; k < obs.size(); ++k) {
        const std::int32_t gap = obs[k].dayNumber - obs[k - 1].dayNumber;
        // Only a wider gap replaces the last: days 100, 101, 104, 107 keep 101 to 104.
        if (gap > out.longestGapDays) {
            out.longestGapDays = gap;
            out.gapFrom = dateOfDayNumber(obs[k - 1].dayNumber);
            out.gapTo = dateOfDayNumber(obs[k].dayNumber);
        }
    }
    return out;
}

std::array<SeriesSummary, seriesCount + 1> summarizeSeriesSet(const SeriesSet& set)
{
    std::array<SeriesSummary, seriesCount + 1> all{};
    for (int s = 1; s <= seriesCount; ++s) {
        all[static_cast<std::size_t>(s)] = summarizeSeries(set, s);
    }
    return all;
}
