#include "reports/import.h"

#include <array>
#include <string>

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

// What stopped the import, as the user reads it: where, then why. A message
// too long for its row goes on two, split between the two parts.
struct FailureMessage {
    TextLine where;
    TextLine why;
};

// A file that cannot be read, or a keyword it lacks.
FailureMessage searchFailure(std::uint8_t status, const ReportState& reports, const TextLine& keyword)
{
    FailureMessage message;
    if (reports.tooLarge) {
        message.where.append(reports.reportFileName).append(" is too large for a report:");
        message.why.append(std::to_string(reports.fileBytes).c_str())
            .append(" bytes, over ")
            .append(std::to_string(reportFileLimit >> 20).c_str())
            .append(" MB");
    } else if (status == fileStatus::endOfFile) {
        message.where.append("\"").append(keyword).append("\" not found in ").append(reports.reportFileName);
    } else {
        message.where.append(reports.reportFileName).append(" cannot be read");
    }
    return message;
}

// The start of every message about a line that was found: file and keyword.
TextLine lineNamed(const ReportState& reports, const TextLine& keyword)
{
    return TextLine(reports.reportFileName).append(": \"").append(keyword).append("\" line has");
}

FailureMessage figureFailure(const ReportState& reports, const TextLine& keyword, const ReportFigure& figure)
{
    // A run of digits that goes on and on is shown by its start.
    constexpr std::size_t shownFigure = 20;
    FailureMessage message{lineNamed(reports, keyword), TextLine()};
    TextLine& why = message.why;
    const TextLine quoted = TextLine("\"").append(figure.text.slice(0, shownFigure)).append("\"");
    switch (figure.fault) {
    case FigureFault::missing:
        why.append("no figure in columns ")
            .append(bareIntegerText(figure.firstColumn))
            .append("-")
            .append(bareIntegerText(figure.lastColumn));
        break;
    case FigureFault::notPlain:
        why.append(quoted).append(", not a plain number");
        break;
    case FigureFault::runsPast:
        why.append(quoted).append(" running past column ").append(bareIntegerText(figure.lastColumn));
        break;
    case FigureFault::startsBefore:
        why.append(quoted).append(" starting before column ").append(bareIntegerText(figure.firstColumn));
        break;
    case FigureFault::none:
        break;
    }
    return message;
}

FailureMessage dateFailure(const ReportState& reports, const TextLine& keyword, DatePart missing)
{
    FailureMessage message{lineNamed(reports, keyword), TextLine()};
    switch (missing) {
    case DatePart::month:
        message.why = "no month (Jan to Dec)";
        break;
    case DatePart::day:
        message.why = "no day such as \"21,\"";
        break;
    case DatePart::year:
        message.why.append("no year ")
            .append(bareIntegerText(firstReportYear))
            .append(" to ")
            .append(bareIntegerText(lastReportYear));
        break;
    case DatePart::none:
        break;
    }
    return message;
}

// Tells the user what stopped the import, below the progress display, and
// waits: the editor redraws its screen once the import returns.
void reportFailure(Console& con, FileChannel& files, const FailureMessage& message)
{
    if (files.fileMode != FileMode::closed) {
        closeReportFile(files);
    }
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

// All or nothing: the figures go into a copy of the table, which replaces the
// user's table only once every file and keyword has been found. A failure
// leaves the table, and any unsaved edits, as they were.
void importReports(Console& con, FileChannel& files, ReportState& reports, MarketTable& table, ImportMode mode)
{
    MarketTable work = table;
    const std::size_t fileCount = mode == ImportMode::holtfill ? reportFiles.size() : 1;
    const TextLine dateFile(reportFiles[0].name);
    const TextLine dateWord(dateKeyword);
    // The date's line is the first one in the present month's report that
    // holds its keyword, wherever it stands: it is noted while the figures
    // are read, and sought on to the end of that file when they are done.
    reports.notedKeyword = dateKeyword;
    reports.lineNoted = false;
    std::uint8_t dateSearch = fileStatus::ok;
    bool dateTooLarge = false;

    startProgress(con, reports);
    for (std::size_t f = 0; f < fileCount; ++f) {
        openReportFile(files, reports, reportFiles[f].name);
        for (const SeriesRule& rule : seriesRules) {
            stepProgress(con, reports, mode);
            const TextLine keyword(rule.keyword);
            if (!findReportLine(files, reports, keyword)) {
                reports.notedKeyword = nullptr;
                reportFailure(con, files, searchFailure(*files.errorStatus, reports, keyword));
                return;
            }
            const ReportFigure figure = readReportFigure(rule, reports.reportLine, *files.errorStatus);
            if (figure.fault != FigureFault::none) {
                reports.notedKeyword = nullptr;
                reportFailure(con, files, figureFailure(reports, keyword, figure));
                return;
            }
            tableColumn(work, columnOfFile(reports.reportFileName))[static_cast<std::size_t>(rule.series)] =
                figure.value;
        }
        if (f == 0 && !reports.lineNoted && !findReportLine(files, reports, dateWord)) {
            // Told after the other files, where the search of a second pass
            // would have ended.
            dateSearch = *files.errorStatus;
            dateTooLarge = reports.tooLarge;
        }
        reports.notedKeyword = nullptr;
        closeReportFile(files);
    }

    reports.reportFileName = dateFile;
    if (!reports.lineNoted) {
        reports.tooLarge = dateTooLarge;
        reportFailure(con, files, searchFailure(dateSearch, reports, dateWord));
        return;
    }
    reports.reportLine = reports.notedLine;
    const DatePart missing = parseReportDate(reports.reportLine, work.asOfDay, work.asOfMonth, work.asOfYear);
    reports.reportLine.clear();
    if (missing != DatePart::none) {
        reportFailure(con, files, dateFailure(reports, dateWord, missing));
        return;
    }

    table = work;
}
