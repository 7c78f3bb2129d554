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

// Closes the file (where one is open) and names what stopped the import.
ImportOutcome failed(FileChannel& files, ReportState& reports, const MarketTable& start, ImportFailure failure)
{
    reports.notedKeyword = nullptr;
    if (files.fileMode != FileMode::closed) {
        closeReportFile(files);
    }
    return ImportOutcome{start, failure};
}

// A keyword that was not found: the file ended first, could not be read, or
// is larger than a report can be.
ImportFailure searchFailure(ChannelStatus status, const ReportState& reports, const TextLine& keyword)
{
    ImportFailure failure;
    failure.fault = reports.tooLarge                       ? ImportFault::tooLarge
                    : status.code == fileStatus::endOfFile ? ImportFault::keywordMissing
                                                           : ImportFault::unreadable;
    failure.fileBytes = reports.fileBytes;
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

    // The date's line is the first one in the present month's report that
    // holds its keyword, wherever it stands: it is noted while the figures
    // are read, and sought on to the end of that file when they are done, so
    // each file is read once.
    const TextLine dateWord(dateKeyword);
    reports.notedKeyword = dateKeyword;
    reports.lineNoted = false;
    ChannelStatus dateSearch{};
    bool dateTooLarge = false;
    std::uint64_t dateFileBytes = 0;

    for (std::size_t f = 0; f < fileCount; ++f) {
        openReportFile(files, reports, reportFiles[f].name, folder);
        for (const SeriesRule& rule : seriesRules) {
            progress.stepped();
            const TextLine keyword(rule.keyword);
            if (!findReportLine(files, reports, keyword)) {
                return failed(files, reports, start, searchFailure(channelStatus(files), reports, keyword));
            }
            const ReportFigure figure = readReportFigure(rule, reports.reportLine, *files.errorStatus);
            if (figure.fault != FigureFault::none) {
                ImportFailure failure{ImportFault::badFigure, reports.reportFileName, keyword};
                failure.figure = figure;
                return failed(files, reports, start, failure);
            }
            tableColumn(work, reportFiles[f].column)[static_cast<std::size_t>(rule.series)] = figure.value;
        }
        if (f == 0 && !reports.lineNoted && !findReportLine(files, reports, dateWord)) {
            // Told after the other files, where the search of a second pass
            // would have ended.
            dateSearch = channelStatus(files);
            dateTooLarge = reports.tooLarge;
            dateFileBytes = reports.fileBytes;
        }
        reports.notedKeyword = nullptr;
        closeReportFile(files);
    }

    reports.reportFileName = reportFiles[0].name;
    if (!reports.lineNoted) {
        reports.tooLarge = dateTooLarge;
        reports.fileBytes = dateFileBytes;
        return failed(files, reports, start, searchFailure(dateSearch, reports, dateWord));
    }
    reports.reportLine = reports.notedLine;
    const DatePart missing = parseReportDate(reports.reportLine, work.asOfDay, work.asOfMonth, work.asOfYear);
    reports.reportLine.clear();
    if (missing != DatePart::none) {
        ImportFailure failure{ImportFault::badDate, reports.reportFileName, dateWord};
        failure.missingDate = missing;
        return failed(files, reports, start, failure);
    }
    return outcome;
}
