#pragma once
// What the report import keeps while it runs.

#include <cstdint>

#include "common/text_line.h"

// holtfill fills all three columns from holt1.txt to holt3.txt; leftholt
// only the present one, from holt1.txt.
enum class ImportMode { holtfill, leftholt };

struct ReportState {
    TextLine reportFileName;
    // Where the report files are read: the current directory when null (the
    // editor), the command line's --from otherwise. Must outlive the import.
    const char* reportDirectory = nullptr;
    TextLine reportLine;
    std::int16_t progressStep = 0;
};
