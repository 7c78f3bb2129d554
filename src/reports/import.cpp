#include "reports/import.h"

#include "reports/progress.h"
#include "reports/report_import.h"

namespace {

class ProgressLine final : public ImportProgress {
public:
    ProgressLine(Console& con, ReportState& reports, ImportMode mode) : con_(con), reports_(reports), mode_(mode) {}
    void stepped() override { stepProgress(con_, reports_, mode_); }

private:
    Console& con_;
    ReportState& reports_;
    ImportMode mode_;
};

// Tells the user what stopped the import, below the progress display, and
// waits: the editor redraws its screen once the import returns.
void reportFailure(Console& con, const ImportMessage& message)
{
    // Every row runs to the right edge, so no figure of the table shows
    // through beside it.
    constexpr std::int16_t column = 25;
    constexpr std::size_t rowWidth = 80 - column;
    std::int16_t row = 7;
    if (message.why.empty()) {
        printLineAt(con, row++, column, TextLine(message.where).padTo(rowWidth));
    } else if (message.where.size() + 1 + message.why.size() <= rowWidth) {
        printLineAt(con, row++, column, TextLine(message.where).append(" ").append(message.why).padTo(rowWidth));
    } else {
        printLineAt(con, row++, column, TextLine(message.where).padTo(rowWidth));
        printLineAt(con, row++, column, TextLine(message.why).padTo(rowWidth));
    }
    printLineAt(con, row, column, TextLine("Table unchanged - press a key").padTo(rowWidth));
    waitKey(con);
}

} // namespace

void importReports(Console& con, FileChannel& files, ReportState& reports, MarketTable& table, ImportMode mode)
{
    startProgress(con, reports);
    ProgressLine progress(con, reports, mode);
    const ImportOutcome outcome = readReportFiles(files, reports, table, mode, nullptr, progress);
    if (!outcome.filled()) {
        reportFailure(con, importFailureMessage(outcome.failure));
        return;
    }
    table = outcome.table;
}
