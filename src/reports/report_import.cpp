#include "reports/report_import.h"

#include <array>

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

// Closes the file and names what stopped the import.
ImportOutcome failed(FileChannel& files, const MarketTable& start, ImportFailure failure)
{
    if (files.fileMode != FileMode::closed) {
        closeReportFile(files);
    }
    return ImportOutcome{start, failure};
}

// A keyword that was not found: the file ended first, could not be read, or
// is far larger than a report.
ImportFailure searchFailure(ChannelStatus status, const ReportState& reports, const TextLine& keyword)
{
    ImportFailure failure;
    failure.fault = reports.tooLarge                       ? ImportFault::tooLarge
                    : status.code == fileStatus::endOfFile ? ImportFault::keywordMissing
                                                           : ImportFault::unreadable;
    failure.fileName = reports.reportFileName;
    failure.keyword = keyword;
    failure.readStatus = status.code;
    failure.systemError = status.systemError;
    failure.fileBytes = reports.fileBytes;
    return failure;
}

} // namespace

ImportOutcome readReportFiles(FileChannel& files, ReportState& reports, const MarketTable& start, ImportMode mode,
                              const char* folder, ImportProgress& progress)
{
    ImportOutcome outcome{start, {}};
    MarketTable& work = outcome.table;
    const std::size_t fileCount = mode == ImportMode::holtfill ? reportFiles.size() : 1;
    const TextLine dateWord(dateKeyword);
    // The date's line is the first one in the present month's report that
    // holds its keyword, wherever it stands: it is noted while the figures
    // are read, and sought on to the end of that file when they are done,
    // so each file is read once.
    reports.notedKeyword = dateKeyword;
    reports.lineNoted = false;
    ImportFailure dateSearch;

    for (std::size_t f = 0; f < fileCount; ++f) {
        openReportFile(files, reports, reportFiles[f].name, folder);
        for (const SeriesRule& rule : seriesRules) {
            progress.stepped();
            const TextLine keyword(rule.keyword);
            if (!findReportLine(files, reports, keyword)) {
                reports.notedKeyword = nullptr;
                return failed(files, start, searchFailure(channelStatus(files), reports, keyword));
            }
            const ReportFigure figure = readReportFigure(rule, reports.reportLine, *files.errorStatus);
            if (figure.fault != FigureFault::none) {
                reports.notedKeyword = nullptr;
                ImportFailure failure{ImportFault::badFigure, reports.reportFileName, keyword};
                failure.figure = figure;
                return failed(files, start, failure);
            }
            tableColumn(work, reportFiles[f].column)[static_cast<std::size_t>(rule.series)] = figure.value;
        }
        if (f == 0 && !reports.lineNoted && !findReportLine(files, reports, dateWord)) {
            // Told after the other files, where a second pass would have ended.
            dateSearch = searchFailure(channelStatus(files), reports, dateWord);
        }
        reports.notedKeyword = nullptr;
        closeReportFile(files);
    }

    if (!reports.lineNoted) {
        return failed(files, start, dateSearch);
    }
    reports.reportFileName = reportFiles[0].name;
    reports.reportLine = reports.notedLine;
    const DatePart missing = parseReportDate(reports.reportLine, work.asOfDay, work.asOfMonth, work.asOfYear);
    if (missing != DatePart::none) {
        ImportFailure failure{ImportFault::badDate, reports.reportFileName, dateWord};
        failure.missingDate = missing;
        failure.dayWritten = reportDayWritten(reports.reportLine);
        failure.dateMonth = work.asOfMonth;
        failure.dateYear = work.asOfYear;
        reports.reportLine.clear();
        return failed(files, start, failure);
    }
    reports.reportLine.clear();
    return outcome;
}
