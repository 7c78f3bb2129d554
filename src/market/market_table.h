#pragma once
// The market table: eight series for the present month and the two before,
// with the as-of date of the present column. Indexes run 1 to 8.

#include <array>
#include <cstdint>
#include <string>

#include "common/text_line.h"
#include "decimal/decimal.h"

constexpr int seriesCount = 8;
using SeriesColumn = std::array<Decimal, seriesCount + 1>; // element 0 unused

// The three columns, numbered as the editor and the models count them, and
// their headings.
constexpr std::uint8_t presentMonth = 1;
constexpr std::uint8_t oneMonthBack = 2;
constexpr std::uint8_t twoMonthsBack = 3;
constexpr int columnCount = 3;
inline constexpr std::array<const char*, columnCount + 1> columnHeadings{"", "Present", "-1 Month", "-2 Months"};

struct MarketTable {
    std::int16_t asOfDay = 0;
    std::int16_t asOfMonth = 0;
    std::int16_t asOfYear = 0;
    SeriesColumn presentColumn{};
    SeriesColumn oneMonthBackColumn{};
    SeriesColumn twoMonthsBackColumn{};
    std::array<TextLine, seriesCount + 1> seriesTitles{};
};

// A column by its number, presentMonth to twoMonthsBack.
inline SeriesColumn& tableColumn(MarketTable& table, int column)
{
    return column == presentMonth   ? table.presentColumn
           : column == oneMonthBack ? table.oneMonthBackColumn
                                    : table.twoMonthsBackColumn;
}
inline const SeriesColumn& tableColumn(const MarketTable& table, int column)
{
    return column == presentMonth   ? table.presentColumn
           : column == oneMonthBack ? table.oneMonthBackColumn
                                    : table.twoMonthsBackColumn;
}

// Each series' name for other programs (JSON keys), beside its title, which
// keeps the screen's spelling.
inline constexpr std::array<const char*, seriesCount + 1> seriesKeys{"",    "bond30", "bill3m", "sp500", "prime",
                                                                     "yen", "cad",    "nikkei", "tsx"};

// The fixed series titles, each 22 characters.
void setSeriesTitles(MarketTable& table);
// A series' title (1 to 8) without the blanks that pad it to 22 characters,
// as messages, CSV files and other programs name it.
std::string seriesTitle(int series);

// An as-of month below 1 becomes December of the year before, one above 12
// January of the year after: in the table itself, so a later save keeps the
// stepped date.
void wrapAsOfMonth(MarketTable& table);
