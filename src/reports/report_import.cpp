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
    closeReportFile(files);
    return ImportOutcome{start, failure};
}

// A keyword that was not found: the file ended first, or could not be read.
ImportFailure searchFailure(ChannelStatus status, const ReportState& reports, const TextLine& keyword)
{
    ImportFailure failure;
    failure.fault = status.code == fileStatus::endOfFile ? ImportFault::keywordMissing : ImportFault::unreadable;
    failure.fileName = reports.reportFileName;
    failure.keyword = keyword;
    failure.readStatus = status.code;
    failure.systemError = status.systemError;
    return failure;
}

} // namespace

ImportOutcome readReportFiles(FileChannel& files, ReportState& reports, const MarketTable& start, ImportMode mode,
                              const char* folder, ImportProgress& progress)
{
    ImportOutcome outcome{start, {}};
    MarketTable& work = outcome.table;
    const std::size_t fileCount = mode == ImportMode::holtfill ? reportFiles.size() : 1;

    for (std::size_t f = 0; f < fileCount; ++f) {
        openReportFile(files, reports, reportFiles[f].name, folder);
        for (const SeriesRule& rule : seriesRules) {
            progress.stepped();
            const TextLine keyword(rule.keyword);
            if (!findReportLine(files, reports, keyword)) {
                return failed(files, start, searchFailure(channelStatus(files), reports, keyword));
            }
            const ReportFigure figure = readReportFigure(rule, reports.reportLine, *files.errorStatus);
            if (figure.fault != FigureFault::none) {
                ImportFailure failure{ImportFault::badFigure, reports.reportFileName, keyword};
                failure.figure = figure;
                return failed(files, start, failure);
            }
            tableColumn(work, reportFiles[f].column)[static_cast<std::size_t>(rule.series)] = figure.value;
        }
        closeReportFile(files);
    }

    // The date always comes from the present month's report, read again from
    // its beginning, so its line may stand anywhere in the file.
    openReportFile(files, reports, reportFiles[0].name, folder);
    if (!findReportLine(files, reports, dateKeyword)) {
        return failed(files, start, searchFailure(channelStatus(files), reports, dateKeyword));
    }
    const DatePart missing = parseReportDate(reports.reportLine, work.asOfDay, work.asOfMonth, work.asOfYear);
    reports.reportLine.clear();
    if (missing != DatePart::none) {
        ImportFailure failure{ImportFault::badDate, reports.reportFileName, dateKeyword};
        failure.missingDate = missing;
        return failed(files, start, failure);
    }
    closeReportFile(files);
    return outcome;
}
