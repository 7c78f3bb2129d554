/*
 * Merges a file's observations with newly fetched ones and renders the result as file text. The
 * merge walks both lists once, so each must rise by date; a date in both keeps the file's value,
 * and a different fetched value is only recorded. The text functions then turn the merged list
 * into lines.
 */
#include "fetch/series_merge.h"

#include "common/date_text.h"

SeriesMerge mergeObservations(const std::vector<Observation>& kept, const std::vector<Observation>& fetched)
{
    SeriesMerge merge;
    merge.observations.reserve(kept.size() + fetched.size());
    std::size_t k = 0;
    std::size_t f = 0;
    while (k < kept.size() || f < fetched.size()) {
        // The end tests come before the comparisons, so neither list is read past its end.
        if (f == fetched.size() || (k < kept.size() && kept[k].dayNumber < fetched[f].dayNumber)) {
            merge.observations.push_back(kept[k++]);
        } else if (k == kept.size() || fetched[f].dayNumber < kept[k].dayNumber) {
            merge.observations.push_back(fetched[f++]);
            ++merge.newDays;
        } else {
            if (!(kept[k].value == fetched[f].value)) {
                merge.changed.push_back({kept[k].dayNumber, kept[k].value, fetched[f].value});
            }
            merge.observations.push_back(kept[k++]);
            ++f;
        }
    }
    return merge;
}

std::string seriesValueText(Decimal value)
{
    constexpr std::int64_t scale = 100000;
    const bool negative = value.stored < 0;
    // As unsigned, so that the most negative value has a magnitude too.
    const std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(value.stored) : static_cast<std::uint64_t>(value.stored);
    std::string text = (negative ? "-" : "") + std::to_string(magnitude / scale);
    // Adding the scale keeps leading zeros: stored 408000 leaves 8000, then 108000, cut to "08000"
    // and trimmed to "4.08".
    std::string decimals = std::to_string(magnitude % scale + scale).substr(1); // five digits
    // With all zeros the search gives npos, and npos + 1 wraps to 0, which erases everything.
    decimals.erase(decimals.find_last_not_of('0') + 1);
    return decimals.empty() ? text : text + "." + decimals;
}

std::string seriesFileText(std::string_view valueName, const std::vector<Observation>& observations)
{
    std::string text = "observation_date," + std::string(valueName) + "\n";
    text.reserve(text.size() + observations.size() * 20);
    for (const Observation& o : observations) {
        text += isoDateText(dateOfDayNumber(o.dayNumber)).view();
        text += ',';
        text += seriesValueText(o.value);
        text += '\n';
    }
    return text;
}
