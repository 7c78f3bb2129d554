#pragma once
// Menu entry 2, the market data editor, and the table as the results screen
// shows it.

#include "console/console.h"
#include "console/file_channel.h"
#include "market/market_table.h"
#include "reports/report_state.h"

// Loads pbond.dat into the table, edits it (by hand, or from the report
// files through the import), and saves it on Esc.
void runMarketDataEditor(Console& con, FileChannel& files, MarketTable& table, ReportState& reports);
// The header and the eight series lines from row 3 (the results screen).
void showMarketTable(Console& con, const MarketTable& table);
