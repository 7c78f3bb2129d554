/*
 * Fills series 1 to 8 with figures stored as hundred-thousandths, so 714000 is 7.14. The date and
 * the series titles stay as they were, so a test that needs them sets them itself.
 */
#pragma once
// The market table of the worked example, shared by the model and screen
// tests.

#include "market/market_table.h"

inline void fillWorkedExample(MarketTable& t)
{
    struct Row {
        int series;
        std::int64_t present, oneBack, twoBack;
    };
    constexpr Row rows[] = {
        {1, 714000, 697000, 670000},    {2, 529000, 508000, 0},
        {3, 46269000, 45369000, 0},     {4, 775000, 0, 0},
        {5, 10462000, 10186000, 0},     {6, 135850, 137410, 0},
        {7, 2015035000, 1988010000, 0}, {8, 421050000, 415075000, 0},
    };
    // Overwrites all three columns of each series, zeros included.
    for (const Row& r : rows) {
        const auto i = static_cast<std::size_t>(r.series);
        t.presentColumn[i] = fromStored(r.present);
        t.oneMonthBackColumn[i] = fromStored(r.oneBack);
        t.twoMonthsBackColumn[i] = fromStored(r.twoBack);
    }
}
