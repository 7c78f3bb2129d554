#pragma once
// Reading the report files into a market table: holt1.txt for the present
// column (and holt2.txt, holt3.txt for the two months before in holtfill
// mode), then the as-of date from holt1.txt's "Report for" line.

#include "console/file_channel.h"
#include "market/market_table.h"
#include "reports/import_outcome.h"
#include "reports/report_state.h"

// All or nothing: the figures go into a copy of `start`, which the outcome
// carries only once every file and keyword has been found. The files are
// read from `folder`, or by bare name in the current directory when it is
// null. `progress` hears of each keyword search before it starts.
ImportOutcome readReportFiles(FileChannel& files, ReportState& reports, const MarketTable& start, ImportMode mode,
                              const char* folder, ImportProgress& progress);
