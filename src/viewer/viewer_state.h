#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/text_line.h"

// The folders the documents are looked for in after the current directory,
// in the order they are tried: found once at start-up.
struct DocumentFolders {
    static constexpr std::size_t maxFolders = 3;
    static constexpr std::size_t pathBytes = 4096;
    std::array<std::array<char, pathBytes>, maxFolders> paths{};
    std::size_t count = 0;
};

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
    DocumentFolders documentFolders;
    // Tests point this at a folder of their own, tried instead of the
    // documentFolders (an empty text: nowhere else). Null in the program.
    const char* documentFolder = nullptr;
};
