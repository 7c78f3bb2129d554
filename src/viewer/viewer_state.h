#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "common/text_line.h"

// The folders the documents are looked for in after the current directory,
// in the order they are tried: found once at start-up.
struct DocumentFolders {
    static constexpr std::size_t maxFolders = 3;
    static constexpr std::size_t pathBytes = 4096;
    std::array<std::array<char, pathBytes>, maxFolders> paths{};
    std::size_t count = 0;
};

struct ViewerState {
    std::array<TextLine, 601> documentLines{};
    std::int16_t topLine = 0;
    // How many of the lines read the document really has (the notice's rows
    // when it was found nowhere): paging stops at the page that shows the
    // last of them.
    std::int16_t lineCount = 0;
    DocumentFolders documentFolders;
    // Tests point this at a folder of their own, tried instead of the
    // documentFolders (an empty text: nowhere else). Null in the program.
    const char* documentFolder = nullptr;
};
