#pragma once
// Series files the tests write: a day's value from a function of the date,
// in either header style, with the days a test leaves out.

#include <functional>
#include <string>

#include "common/date_text.h"
#include "support/scratch_directory.h"

// The eight series as a test wants them: a value text for a date, or empty
// to leave the day out.
using SeriesValues = std::function<std::string(CivilDate)>;

// Every day from `first` to `last`, one line each, under a statistics
// service's header ("observation_date,ID") or a market-data site's
// ("Date,Open,High,Low,Close,Adj Close,Volume", the value in Close).
inline std::string seriesFileText(CivilDate first, CivilDate last, const SeriesValues& value, bool priceHeader)
{
    std::string text = priceHeader ? "Date,Open,High,Low,Close,Adj Close,Volume\n" : "observation_date,ID\n";
    for (std::int32_t d = dayNumberOf(first); d <= dayNumberOf(last); ++d) {
        const CivilDate date = dateOfDayNumber(d);
        const std::string v = value(date);
        if (v.empty()) {
            continue;
        }
        const std::string day(isoDateText(date).view());
        text += priceHeader ? day + ",1,2,0.5," + v + ",9,100\n" : day + "," + v + "\n";
    }
    return text;
}
