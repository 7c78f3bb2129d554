/*
 * Turns texts and figures into the pieces that the commands' JSON and tables are put together
 * from, each function working on its arguments alone.
 */
#include "cli/json_text.h"

#include <cmath>
#include <cstdio>

std::string jsonString(std::string_view text)
{
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            constexpr const char* hex = "0123456789abcdef";
            out += "\\u00";
            out += hex[(c >> 4) & 0xf];
            out += hex[c & 0xf];
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string plainFigure(Decimal value)
{
    return std::string(decimalToText(value).trimmedLeft().view());
}

std::string jsonNumber(std::optional<double> value)
{
    if (!value || !std::isfinite(*value)) {
        return "null";
    }
    char text[64];
    std::snprintf(text, sizeof text, "%.10g", *value);
    return text;
}

std::string right(const std::string& text, std::size_t width)
{
    // A text exactly as wide as the column also gets the blank and so takes one character more.
    return text.size() >= width ? " " + text : std::string(width - text.size(), ' ') + text;
}

std::string left(const std::string& text, std::size_t width)
{
    return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}
