#include "reports/import.h"

#include <sys/stat.h>

#include <cerrno>
#include <string>
#include <vector>

#include "common/date_text.h"
#include "reports/progress.h"
#include "reports/report_import.h"
#include "series/series_reader.h"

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

// Every row of a message runs to the right edge, so no figure of the table
// shows through beside it.
constexpr std::int16_t messageColumn = 25;
constexpr std::size_t messageWidth = 80 - messageColumn;
constexpr std::int16_t firstMessageRow = 7;
// The last row the closing line may take.
constexpr std::int16_t lastMessageRow = 24;

// Tells the user what stopped the import, below the progress display, a
// line a row, and waits: the editor redraws its screen once the import
// returns.
void showFailure(Console& con, const std::vector<TextLine>& lines)
{
    std::int16_t row = firstMessageRow;
    for (const TextLine& line : lines) {
        printLineAt(con, row++, messageColumn, TextLine(line).padTo(messageWidth));
    }
    printLineAt(con, row, messageColumn, TextLine("Table unchanged - press a key").padTo(messageWidth));
    waitKey(con);
}

void reportFailure(Console& con, const ImportMessage& message)
{
    if (message.why.empty()) {
        showFailure(con, {message.where});
    } else if (message.where.size() + 1 + message.why.size() <= messageWidth) {
        showFailure(con, {TextLine(message.where).append(" ").append(message.why)});
    } else {
        showFailure(con, {message.where, message.why});
    }
}

// A problem in rows of the message's width, broken between words.
void wrapInto(std::string_view text, std::vector<TextLine>& rows)
{
    while (!text.empty()) {
        rows.emplace_back(takeWrappedLine(text, messageWidth));
    }
}

// Every problem of the series folder, as many as the screen holds.
void seriesFailure(Console& con, const std::vector<std::string>& problems)
{
    constexpr std::size_t room = lastMessageRow - firstMessageRow;
    std::vector<TextLine> rows;
    for (const std::string& problem : problems) {
        wrapInto(problem, rows);
    }
    if (rows.size() > room) {
        rows.resize(room - 1);
        rows.emplace_back("... more: pbond series series shows them all");
    }
    showFailure(con, rows);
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

void importSeries(Console& con, FileChannel& files, ReportState& reports, MarketTable& table)
{
    startProgress(con, reports);
    ProgressLine progress(con, reports, ImportMode::holtfill);
    const DateReading asOf = calendarDate(table.asOfYear, table.asOfMonth, table.asOfDay);
    if (!asOf.ok()) {
        seriesFailure(con, {"The table's date " + std::to_string(table.asOfYear) + "-" +
                            std::to_string(table.asOfMonth) + "-" + std::to_string(table.asOfDay) +
                            " is no date: " + dateProblem(asOf, {}, "") + " - set it with d, m and y"});
        return;
    }
    struct stat st {};
    if (stat(seriesFolderName, &st) != 0 && errno == ENOENT) {
        seriesFailure(con, {std::string("No folder ") + seriesFolderName +
                            " here: put the eight series files in a folder series beside pbond.dat"});
        return;
    }
    const SeriesTableRead read = readSeriesTable(files, seriesFolderName, asOf.date, SlashOrder::unknown, &progress);
    if (!read.problems.empty()) {
        seriesFailure(con, read.problems);
        return;
    }
    for (int column = presentMonth; column <= columnCount; ++column) {
        tableColumn(table, column) = tableColumn(read.table, column);
    }
}
