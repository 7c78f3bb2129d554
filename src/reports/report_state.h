#pragma once
// What the report import keeps while it runs.

#include <cstdint>

#include "common/text_line.h"

// holtfill fills all three columns from holt1.txt to holt3.txt; leftholt
// only the present one, from holt1.txt.
enum class ImportMode { holtfill, leftholt };

struct ReportState {
    TextLine reportFileName;
    TextLine reportLine;
    std::int16_t progressStep = 0;
};
