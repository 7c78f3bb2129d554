#pragma once
// The command line's texts from one place: a text as a JSON string (in
// quotes, `"` and `\` escaped, every control character as \u00XX, so no text
// can break the object it stands in), figures, and table columns.

#include <optional>
#include <string>
#include <string_view>

#include "decimal/decimal.h"

std::string jsonString(std::string_view text);

// A Decimal as the command line writes it, in JSON and in its text: its five
// decimals and no leading blanks, never through a binary float.
std::string plainFigure(Decimal value);

// A floating-point figure in JSON: enough digits to read it back, null where
// there is none.
std::string jsonNumber(std::optional<double> value);

// A column of the commands' tables: the text padded to the width on the
// left (right-aligned) or on the right; a text as wide or wider keeps a
// blank before it in a right-aligned column.
std::string right(const std::string& text, std::size_t width);
std::string left(const std::string& text, std::size_t width);
