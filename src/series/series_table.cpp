/*
 * Looks up series values by date and fills a market table from them. buildTableForDate asks
 * seriesValueFor for each cell, which searches the rising observations and answers with a value or
 * a gap; a gap's nonzero series number marks the failure, and describeSeriesGap words it.
 */
#include "series/series_table.h"

#include <algorithm>

const Observation* lastObservationOnOrBefore(const std::vector<Observation>& series, std::int32_t dayNumber)
{
    // Finds the first observation after the day, then steps back one. With days 10, 12 and 15, day
    // 13 gives 12, day 12 gives itself and day 9 gives null. The pointer lasts only while the
    // vector is unchanged.
    const auto after = std::upper_bound(series.begin(), series.end(), dayNumber,
                                        [](std::int32_t day, const Observation& o) { return day < o.dayNumber; });
    return after == series.begin() ? nullptr : &*(after - 1);
}

SeriesValue seriesValueFor(const SeriesSet& set, int series, CivilDate date)
{
    const std::int32_t day = dayNumberOf(date);
    const Observation* found = lastObservationOnOrBefore(set.series[static_cast<std::size_t>(series)], day);
    // For day 100 an observation of day 93 still counts, one of day 92 does not.
    if (found != nullptr && day - found->dayNumber <= freshDays) {
        return {found->value, {}};
    }
    SeriesGap gap{series, date, found != nullptr, {}};
    if (found != nullptr) {
        gap.lastFound = dateOfDayNumber(found->dayNumber);
    }
    return {{}, gap};
}

TableForDate buildTableForDate(const SeriesSet& set, CivilDate date)
{
    TableForDate out;
    setSeriesTitles(out.table);
    out.table.asOfDay = date.day;
    out.table.asOfMonth = date.month;
    out.table.asOfYear = date.year;
    for (int column = presentMonth; column <= columnCount; ++column) {
        // The present column steps back 0 months, and each column after it one more.
        const CivilDate when = monthsAway(date, -(column - presentMonth));
        SeriesColumn& cells = tableColumn(out.table, column);
        for (int s = 1; s <= seriesCount; ++s) {
            const SeriesValue v = seriesValueFor(set, s, when);
            if (v.gap.series != 0) {
                out.gap = v.gap;
                // The first gap ends the work, leaving the later cells unfilled.
                return out;
            }
            cells[static_cast<std::size_t>(s)] = v.value;
        }
    }
    return out;
}

std::string describeSeriesGap(const SeriesSet& set, const SeriesGap& gap)
{
    if (gap.series == 0) {
        return {};
    }
    const auto s = static_cast<std::size_t>(gap.series);
    const std::string title = seriesTitle(gap.series);
    // The earliest day that would have counted, so both dates in the text are inclusive.
    const CivilDate from = dateOfDayNumber(dayNumberOf(gap.wanted) - freshDays);
    std::string text = title + " (" + set.fileNames[s] + "): nothing from " + std::string(isoDateText(from).view()) +
                       " to " + std::string(isoDateText(gap.wanted).view());
    text += gap.anyBefore ? ", the last before is " + std::string(isoDateText(gap.lastFound).view())
                          : ", and nothing before";
    return text;
}
