#include "reports/report_reader.h"

#include "shell/program.h"

void openReportFile(Program& program, const TextLine& name)
{
    program.reports.reportFileName = name;
    openForReading(program.files, name);
}

void closeReportFile(Program& program)
{
    closeFile(program.files);
}

bool findReportLine(Program& program, const TextLine& keyword)
{
    TextLine& line = program.reports.reportLine;
    TextLine byte;
    line.clear();
    for (;;) {
        readCharacter(program.files, byte);
        if (program.errorStatus != fileStatus::ok) {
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
