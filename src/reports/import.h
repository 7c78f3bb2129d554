#pragma once
// The editor's h and l: the market table filled from the report files, with
// the progress display and, when the files do not allow it, the reason.

#include "console/console.h"
#include "console/file_channel.h"
#include "market/market_table.h"
#include "market/table_import.h"
#include "reports/report_state.h"

// Fills the table from holt1.txt (and holt2.txt, holt3.txt in holtfill mode)
// in the current directory, showing its progress; a file or line it cannot
// find is named on the screen, and waits for a key, leaving the table as it
// was.
void importReports(Console& con, FileChannel& files, ReportState& reports, MarketTable& table, ImportMode mode);

// The folder of series files beside pbond.dat that the editor's s reads.
inline constexpr const char* seriesFolderName = "series";

// Fills all three columns from the series files in series/ for the table's
// own as-of date, showing its progress as the report import does; every
// problem is named on the screen, and waits for a key, leaving the table as
// it was.
void importSeries(Console& con, FileChannel& files, ReportState& reports, MarketTable& table);

// The import as the editor reaches it.
class ReportImport final : public TableImport {
public:
    ReportImport(Console& con, FileChannel& files, ReportState& reports) : con_(con), files_(files), reports_(reports)
    {
    }
    void importInto(MarketTable& table, ImportMode mode) override
    {
        if (mode == ImportMode::series) {
            importSeries(con_, files_, reports_, table);
        } else {
            importReports(con_, files_, reports_, table, mode);
        }
    }

private:
    Console& con_;
    FileChannel& files_;
    ReportState& reports_;
};
