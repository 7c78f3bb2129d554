#pragma once
// A text as a JSON string: in quotes, with `"` and `\` escaped and every
// control character as \u00XX, so no text can break the object it stands in.

#include <string>
#include <string_view>

#include "decimal/decimal.h"

std::string jsonString(std::string_view text);

// A Decimal as the command line writes it, in JSON and in its text: its five
// decimals and no leading blanks, never through a binary float.
std::string plainFigure(Decimal value);
