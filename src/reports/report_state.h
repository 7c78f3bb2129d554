#pragma once

#include <cstdint>

#include "common/text_line.h"

struct ReportState {
    TextLine reportFileName;
    TextLine reportLine;
    std::int16_t progressStep = 0;
    TextLine importMode; // empty for holtfill, "l" while a leftholt import runs
};
