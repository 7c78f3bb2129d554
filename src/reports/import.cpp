#include "reports/import.h"

#include <array>

#include "reports/progress.h"
#include "reports/report_parser.h"
#include "reports/report_reader.h"
#include "reports/series_rules.h"
#include "shell/program.h"

namespace {

struct ReportFile {
    const char* name;
    int column; // the table column its figures go to
};

constexpr std::array<ReportFile, 3> reportFiles{{
    {"holt1.txt", 1},
    {"holt2.txt", 2},
    {"holt3.txt", 3},
}};

constexpr const char* dateKeyword = "Report for";

int columnOfFile(const TextLine& name)
{
    for (const ReportFile& file : reportFiles) {
        if (name == file.name) {
            return file.column;
        }
    }
    return 1;
}

// Tells the user what stopped the import, below the progress display, and
// waits: the editor redraws its screen once the import returns.
void reportFailure(Program& program, const TextLine& keyword)
{
    const std::uint8_t status = program.errorStatus;
    closeReportFile(program);
    Console& con = program.console;
    TextLine message;
    if (status == fileStatus::endOfFile) {
        message.append("\"").append(keyword).append("\" not found in ").append(program.reports.reportFileName);
    } else {
        message.append(program.reports.reportFileName).append(" cannot be read");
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
void importReports(Program& program, ImportMode mode)
{
    MarketTable work = program.table;
    const std::size_t fileCount = mode == ImportMode::holtfill ? reportFiles.size() : 1;

    startProgress(program);
    for (std::size_t f = 0; f < fileCount; ++f) {
        openReportFile(program, reportFiles[f].name);
        for (const SeriesRule& rule : seriesRules) {
            stepProgress(program, mode);
            const TextLine keyword(rule.keyword);
            if (!findReportLine(program, keyword)) {
                reportFailure(program, keyword);
                return;
            }
            const TextLine field = extractReportField(rule, program.reports.reportLine);
            tableColumn(work, columnOfFile(program.reports.reportFileName))[static_cast<std::size_t>(rule.series)] =
                parseReportValue(field, program.errorStatus);
        }
        closeReportFile(program);
    }

    // The date always comes from the present month's report, read again from
    // its beginning, so its line may stand anywhere in the file.
    openReportFile(program, reportFiles[0].name);
    if (!findReportLine(program, dateKeyword)) {
        reportFailure(program, dateKeyword);
        return;
    }
    parseReportDate(program.reports.reportLine, work.asOfDay, work.asOfMonth, work.asOfYear);
    program.reports.reportLine.clear();
    closeReportFile(program);

    program.table = work;
}
