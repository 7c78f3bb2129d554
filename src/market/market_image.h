#pragma once
// The 198 bytes of pbond.dat as a value: what the command line reads from
// standard input or writes to standard output, and checks a file against.

#include <array>
#include <cstddef>

#include "market/market_table.h"

// The fields in the file's order: the date, then each series' three columns.
// The one statement of pbond.dat's layout, for the image and the file alike.
template <class Table, class Visit> void forEachTableField(Table& table, Visit visit)
{
    visit(table.asOfDay);
    visit(table.asOfMonth);
    visit(table.asOfYear);
    for (std::size_t i = 1; i <= seriesCount; ++i) {
        visit(table.presentColumn[i]);
        visit(table.oneMonthBackColumn[i]);
        visit(table.twoMonthsBackColumn[i]);
    }
}

constexpr std::size_t marketImageBytes = 198;
using MarketImage = std::array<unsigned char, marketImageBytes>;

// The date, then each series' three values, little-endian, as pbond.dat
// holds them.
MarketImage marketTableImage(const MarketTable& table);
// The date and the 24 values from a whole image; the titles stay.
void readMarketTableImage(const MarketImage& image, MarketTable& table);
