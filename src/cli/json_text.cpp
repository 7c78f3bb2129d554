/*
 * Builds the texts byte by byte, so UTF-8 sequences pass through unchanged.
 */
#include "cli/json_text.h"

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
