#include "reports/import.h"

#include <array>

#include "reports/progress.h"
#include "reports/report_parser.h"
#include "reports/report_reader.h"
#include "reports/series_rules.h"

namespace {

struct ReportFile {
    const char* name;
    int column; // the table column its figures go to
};

constexpr std::array<ReportFile, columnCount> reportFiles{{
    {"holt1.txt", presentMonth},
    {"holt2.txt", oneMonthBack},
    {"holt3.txt", twoMonthsBack},
}};

constexpr const char* dateKeyword = "Report for";

int columnOfFile(const TextLine& name)
{
    for (const ReportFile& file : reportFiles) {
        if (name == file.name) {
            return file.column;
        }
    }
    return presentMonth;
}

// Tells the user what stopped the import, below the progress display, and
// waits: the editor redraws its screen once the import returns.
void reportFailure(Console& con, FileChannel& files, const ReportState& reports, const TextLine& keyword)
{
    const std::uint8_t status = *files.errorStatus;
    closeReportFile(files);
    TextLine message;
    if (status == fileStatus::endOfFile) {
        message.append("\"").append(keyword).append("\" not found in ").append(reports.reportFileName);
    } else {
        message.append(reports.reportFileName).append(" cannot be read");
    }
    // Both lines run to the right edge, so no figure of the table shows
    // through beside them.
    constexpr std::size_t messageWidth = 80 - 25;
    placeCursor(con, 7, 25);
    printText(con, message.padTo(messageWidth));
    printLineAt(con, 8, 25, TextLine("Table unchanged - press a key").padTo(messageWidth));
    waitKey(con);
}

} // namespace

// All or nothing: the figures go into a copy of the table, which replaces the
// user's table only once every file and keyword has been found. A failure
// leaves the table, and any unsaved edits, as they were.
void importReports(Console& con, FileChannel& files, ReportState& reports, MarketTable& table, ImportMode mode)
{
    MarketTable work = table;
    const std::size_t fileCount = mode == ImportMode::holtfill ? reportFiles.size() : 1;

    startProgress(con, reports);
    for (std::size_t f = 0; f < fileCount; ++f) {
        openReportFile(files, reports, reportFiles[f].name);
        for (const SeriesRule& rule : seriesRules) {
            stepProgress(con, reports, mode);
            const TextLine keyword(rule.keyword);
            if (!findReportLine(files, reports, keyword)) {
                reportFailure(con, files, reports, keyword);
                return;
            }
            const TextLine field = extractReportField(rule, reports.reportLine);
            tableColumn(work, columnOfFile(reports.reportFileName))[static_cast<std::size_t>(rule.series)] =
                parseReportValue(field, *files.errorStatus);
        }
        closeReportFile(files);
    }

    // The date always comes from the present month's report, read again from
    // its beginning, so its line may stand anywhere in the file.
    openReportFile(files, reports, reportFiles[0].name);
    if (!findReportLine(files, reports, dateKeyword)) {
        reportFailure(con, files, reports, dateKeyword);
        return;
    }
    parseReportDate(reports.reportLine, work.asOfDay, work.asOfMonth, work.asOfYear);
    reports.reportLine.clear();
    closeReportFile(files);

    table = work;
}
