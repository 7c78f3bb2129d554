#pragma once
// What the report import keeps while it runs.

#include <cstdint>

#include "common/text_line.h"
#include "market/table_import.h"

struct ReportState {
    TextLine reportFileName;
    TextLine reportLine;
    std::int16_t progressStep = 0;
};
