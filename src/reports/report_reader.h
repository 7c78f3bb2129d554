#pragma once
// Reading a report file strictly forward, one line at a time, for the line
// that holds a keyword.

#include "common/text_line.h"

struct Program;

// Records the name and opens the file; a failed open shows at the first read.
void openReportFile(Program& program, const TextLine& name);
void closeReportFile(Program& program);

// Reads on to the end of the next line that contains the keyword and leaves
// its first 80 characters in reportLine. Returns false when the file ends
// first or cannot be read; errorStatus then says which (99 end of file, 98
// not open, otherwise the read's error number).
bool findReportLine(Program& program, const TextLine& keyword);
