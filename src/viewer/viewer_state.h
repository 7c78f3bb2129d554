#pragma once

#include <array>
#include <cstdint>

#include "common/text_line.h"

struct ViewerState {
    std::array<TextLine, 601> documentLines{};
    std::int16_t topLine = 0;
};
