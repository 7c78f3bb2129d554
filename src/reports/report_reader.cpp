#include "reports/report_reader.h"

#include <cstdio>

void openReportFile(FileChannel& files, ReportState& reports, const TextLine& name, const char* folder)
{
    reports.reportFileName = name;
    if (folder == nullptr) {
        openForReading(files, name);
        return;
    }
    char path[channelPathBytes];
    if (std::snprintf(path, sizeof path, "%s/%.*s", folder, static_cast<int>(name.size()), name.data()) >=
        static_cast<int>(sizeof path)) {
        path[0] = '\0'; // too long to exist: the read says it cannot
    }
    openPathForReading(files, path);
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
