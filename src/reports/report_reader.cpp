#include "reports/report_reader.h"

void openReportFile(FileChannel& files, ReportState& reports, const TextLine& name)
{
    reports.reportFileName = name;
    openForReading(files, name);
}

void closeReportFile(FileChannel& files)
{
    closeFile(files);
}

bool findReportLine(FileChannel& files, ReportState& reports, const TextLine& keyword)
{
    TextLine& line = reports.reportLine;
    TextLine byte;
    line.clear();
    for (;;) {
        readCharacter(files, byte);
        if (*files.errorStatus != fileStatus::ok) {
            return false;
        }
        // Only the first 80 characters are kept, the line end among them
        // when it fits; a zero byte never enters the line.
        const char c = byte.empty() ? '\0' : byte[0];
        if (c != '\0') {
            line.push(c);
        }
        if (c != '\n') {
            continue;
        }
        if (line.contains(keyword.view())) {
            return true;
        }
        line.clear();
    }
}
