#pragma once
// Reading a report file strictly forward, one line at a time, for the line
// that holds a keyword: one buffered pass over each file (console/line_reader.h).

#include "common/text_line.h"
#include "console/file_channel.h"
#include "reports/report_state.h"

// Records the name and opens the file, in `folder` or, when it is null, by
// bare name in the current directory; a failed open shows at the first read.
void openReportFile(FileChannel& files, ReportState& reports, const TextLine& name, const char* folder = nullptr);
void closeReportFile(FileChannel& files);

// Reads on to the end of the next line that contains the keyword and leaves
// its first 80 characters in reportLine. Returns false when the file ends
// first or cannot be read; errorStatus then says which (99 end of file, 98
// not open, otherwise the read's error number), or tooLarge is set. On the
// way, the first line that holds notedKeyword (when set) is kept in
// notedLine, so a second search of the same file needs no second pass.
bool findReportLine(FileChannel& files, ReportState& reports, const TextLine& keyword);
