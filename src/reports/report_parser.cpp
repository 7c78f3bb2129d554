#include "reports/report_parser.h"

#include <array>
#include <cstddef>

namespace {

constexpr std::array<std::string_view, 12> monthWords{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr std::array<std::string_view, 3> yearWords{"1994", "1995", "1996"};
constexpr std::int16_t firstYear = 1994;

TextLine trimmedBlanks(const TextLine& text)
{
    TextLine out = text.trimmedLeft();
    std::size_t n = out.size();
    while (n > 0 && out[n - 1] == ' ') {
        --n;
    }
    return out.slice(0, n);
}

} // namespace

TextLine extractReportField(const SeriesRule& rule, const TextLine& line)
{
    if (!rule.endOfLine) {
        const auto first = static_cast<std::size_t>(rule.firstColumn - 1);
        return line.slice(first, static_cast<std::size_t>(rule.lastColumn - rule.firstColumn + 1));
    }
    // The figure ends the line: the nine characters before a lone line feed,
    // or the eight before a carriage return and line feed.
    TextLine kept = line.last(10).slice(0, 9);
    if (!kept.empty() && kept[kept.size() - 1] == '\r') {
        kept = kept.slice(0, 8);
    }
    return kept;
}

// A minus sign reads as follows, straight from the two conversions used:
// without a point the text conversion takes a leading minus, so "-725" is
// -725; with a point each part goes through parseShortInteger, which takes
// digits only, so a part holding a minus counts as 0: "-7.25" is 0.25 and
// "7.-25" is 7. A field without a point that the conversion rejects (empty,
// letters, a comma, a carriage return, a lone minus) is 0.
Decimal parseReportValue(const TextLine& field, std::uint8_t& errorStatus)
{
    const TextLine text = trimmedBlanks(field);
    const std::size_t n = text.size();
    const std::size_t point = text.view().find('.');
    if (point == std::string_view::npos) {
        return decimalFromText(text, errorStatus);
    }
    const std::size_t m = n - point - 1;
    const std::int16_t whole = parseShortInteger(text.slice(0, point));
    const std::int16_t fraction = parseShortInteger(text.slice(point + 1, m));
    if (fraction == 0) {
        // Also keeps 10 to the power m in range: a nonzero part has at most
        // five digits.
        return decimalFromInteger(whole);
    }
    std::int32_t power = 1;
    for (std::size_t i = 0; i < m; ++i) {
        power *= 10;
    }
    const Decimal quotient = decimalDivide(decimalFromInteger(fraction), decimalFromInteger(power), errorStatus);
    return decimalAdd(decimalFromInteger(whole), quotient);
}

std::int16_t parseShortInteger(const TextLine& text)
{
    if (text.empty() || text.size() > 5) {
        return 0;
    }
    std::int32_t value = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') {
            return 0;
        }
        value = value * 10 + (c - '0');
    }
    return value > 32767 ? std::int16_t{0} : static_cast<std::int16_t>(value);
}

// Every word is tried in turn and the last one found wins; this is what a
// hand-written report relies on, quirks included ("Feb" beside "Market"
// reads as March, a comma after the year makes its last digit a day).
void parseReportDate(const TextLine& line, std::int16_t& day, std::int16_t& month, std::int16_t& year)
{
    for (std::size_t i = 0; i < monthWords.size(); ++i) {
        if (line.contains(monthWords[i])) {
            month = static_cast<std::int16_t>(i + 1);
        }
    }
    for (std::size_t i = 0; i < yearWords.size(); ++i) {
        if (line.contains(yearWords[i])) {
            year = static_cast<std::int16_t>(firstYear + static_cast<std::int16_t>(i));
        }
    }
    for (std::int16_t n = 1; n <= 31; ++n) {
        TextLine word = bareIntegerText(n);
        word.push(',');
        if (line.contains(word.view())) {
            day = n;
        }
    }
}
