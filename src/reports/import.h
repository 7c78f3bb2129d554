#pragma once
// The editor's h and l: the market table filled from the report files.

#include "console/console.h"
#include "console/file_channel.h"
#include "market/market_table.h"
#include "reports/report_state.h"

// Fills the table from holt1.txt (and holt2.txt, holt3.txt in holtfill mode),
// showing its progress; a file or line it cannot find is named on the screen
// and leaves the table as it was.
void importReports(Console& con, FileChannel& files, ReportState& reports, MarketTable& table, ImportMode mode);
