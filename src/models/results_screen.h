#pragma once
// Rows 12 to 23 of the results screen (menu entry 1): both models' forecasts
// and holdings.

#include "console/console.h"
#include "market/market_table.h"

// Labels its lines by stepping the table's as-of month forward and back, and
// wraps a month outside 1 to 12 into the year in the table itself.
void showModelResults(Console& con, MarketTable& table);
