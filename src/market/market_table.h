#pragma once
// The market table: eight series for the present month and the two before,
// with the as-of date of the present column. Indexes run 1 to 8.

#include <array>
#include <cstdint>

#include "common/text_line.h"
#include "decimal/decimal.h"

constexpr int seriesCount = 8;
using SeriesColumn = std::array<Decimal, seriesCount + 1>; // element 0 unused

struct MarketTable {
    std::int16_t asOfDay = 0;
    std::int16_t asOfMonth = 0;
    std::int16_t asOfYear = 0;
    SeriesColumn presentColumn{};
    SeriesColumn oneMonthBackColumn{};
    SeriesColumn twoMonthsBackColumn{};
    std::array<TextLine, seriesCount + 1> seriesTitles{};
};

// Column 1 Present, 2 -1 Month, 3 -2 Months.
inline SeriesColumn& tableColumn(MarketTable& table, int column)
{
    return column == 1 ? table.presentColumn : column == 2 ? table.oneMonthBackColumn : table.twoMonthsBackColumn;
}
inline const SeriesColumn& tableColumn(const MarketTable& table, int column)
{
    return column == 1 ? table.presentColumn : column == 2 ? table.oneMonthBackColumn : table.twoMonthsBackColumn;
}

// The fixed series titles, each 22 characters.
void setSeriesTitles(MarketTable& table);
