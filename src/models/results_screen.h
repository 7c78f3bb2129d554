#pragma once
// Rows 12 to 23 of the results screen (menu entry 1): both models' forecasts
// and holdings, drawn from the forecast report.

#include "console/console.h"
#include "market/market_table.h"

// Also keeps the report's as-of date in the table: a month outside 1 to 12
// wrapped into the year, as the results screen has always left it.
void showModelResults(Console& con, MarketTable& table);
