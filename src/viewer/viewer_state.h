#pragma once

#include <array>
#include <cstdint>

#include "common/text_line.h"

struct ViewerState {
    std::array<TextLine, 601> documentLines{};
    std::int16_t topLine = 0;
    // How many of the lines read the document really has (the notice's rows
    // when it was found nowhere): paging stops at the page that shows the
    // last of them.
    std::int16_t lineCount = 0;
    // Where the documents are looked for after the current directory. Null:
    // the installed and build-tree folders; tests point it at a folder of
    // their own (an empty text: nowhere else).
    const char* documentFolder = nullptr;
};
