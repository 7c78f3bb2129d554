#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/text_line.h"

// A document is read up to this many lines (88 MB of them); a longer one
// ends with a line that says so.
inline constexpr std::size_t maxDocumentLines = 1000000;

struct ViewerState {
    // Room for the shipped documents from the start, so showing them
    // allocates nothing; a longer one grows the lines as it is read.
    ViewerState() { documentLines.reserve(601); }

    // The whole document, however long (the notice's rows when it was found
    // nowhere): paging stops at the page that shows its last line.
    std::vector<TextLine> documentLines;
    std::int32_t topLine = 0;
    std::int32_t lineCount = 0;
    // Where the documents are looked for after the current directory. Null:
    // the installed and build-tree folders; tests point it at a folder of
    // their own (an empty text: nowhere else).
    const char* documentFolder = nullptr;
};
