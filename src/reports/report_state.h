#pragma once
// What the report import keeps while it runs.

#include <cstdint>

#include "common/text_line.h"
#include "market/table_import.h"

// A report is a page of figures; a file this much larger is no report, and
// is refused by its size before a byte of it is read.
inline constexpr std::uint64_t reportFileLimit = std::uint64_t{16} << 20;

struct ReportState {
    TextLine reportFileName;
    TextLine reportLine;
    std::int16_t progressStep = 0;
    // While a file is searched, the first line that holds this keyword (when
    // set) is kept in notedLine: the date's line, found in the same pass as
    // the figures.
    const char* notedKeyword = nullptr;
    TextLine notedLine;
    bool lineNoted = false;
    // The pass over the open file: the bytes read so far, and whether the
    // file proved larger than a report can be (fileBytes, its size).
    std::uint64_t fileLimit = reportFileLimit; // 0: none (the benchmark)
    std::uint64_t bytesRead = 0;
    bool tooLarge = false;
    std::uint64_t fileBytes = 0;
};
