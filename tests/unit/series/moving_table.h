#pragma once
// A market table that moves every cell the models read, each its own way,
// month by month: inputs a least-squares fit can tell apart.

#include "market/market_table.h"

inline void moveTable(MarketTable& table, int month)
{
    for (int s = 1; s <= seriesCount; ++s) {
        const auto i = static_cast<std::size_t>(s);
        table.presentColumn[i].stored += (month * 7 + s * 3) % 11 * 1000 - 5000;
        table.oneMonthBackColumn[i].stored += (month * 5 + s) % 7 * 1500 - 4000;
        table.twoMonthsBackColumn[i].stored += (month * 3 + s * 2) % 5 * 2000 - 3000;
    }
}
