#pragma once
// The check behind the whole-number prompts, on a typed line (Enter not
// included): what the editor's and the calculator's prompts take, and the
// command line's dates and CSV with them.

#include <cstdint>

#include "common/text_line.h"

// 1 to 5 digits up to 32767, or a minus sign and 1 to 5 digits. Returns
// false, leaving `value` alone, for any other line.
bool parsePromptInteger(const TextLine& line, std::int16_t& value);
