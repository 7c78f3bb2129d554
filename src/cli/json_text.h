#pragma once
// A text as a JSON string: in quotes, with `"` and `\` escaped and every
// control character as \u00XX, so no text can break the object it stands in.

#include <string>
#include <string_view>

std::string jsonString(std::string_view text);
