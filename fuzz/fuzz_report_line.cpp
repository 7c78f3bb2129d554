// One report line, as the reader leaves it, through every series rule and
// the date parse. The figure of a field must not depend on anything but the
// field, and no rule may reach outside the line.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_support.h"
#include "reports/report_parser.h"
#include "reports/series_rules.h"

using fuzzing::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The reader never lets a zero byte into a line, and keeps 80 bytes.
    TextLine line;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] != 0) {
            line.push(static_cast<char>(data[i]));
        }
    }

    for (const SeriesRule& rule : seriesRules) {
        const TextLine field = extractReportField(rule, line);
        const std::size_t widest =
            rule.endOfLine ? 9 : static_cast<std::size_t>(rule.lastColumn - rule.firstColumn + 1);
        require(field.size() <= widest, "field no wider than its rule");
        require(line.view().find(field.view()) != std::string_view::npos, "field is part of the line");

        std::uint8_t status = 0;
        const Decimal value = parseReportValue(field, status);
        std::uint8_t statusAgain = 0;
        require(parseReportValue(field, statusAgain) == value, "same field, same figure");
        // A figure has at most 12 digits before the point.
        require(value.stored < 100000000000000000 && value.stored > -100000000000000000, "figure in range");
    }

    // The line itself as a figure, and as its two halves around a point.
    const std::int16_t whole = parseShortInteger(line);
    require(whole >= 0, "short integers are never negative");
    std::uint8_t status = 0;
    parseReportValue(line, status);

    const std::int16_t unset = -7;
    std::int16_t day = unset;
    std::int16_t month = unset;
    std::int16_t year = unset;
    parseReportDate(line, day, month, year);
    require(day == unset || (day >= 1 && day <= 31), "day 1 to 31 or kept");
    require(month == unset || (month >= 1 && month <= 12), "month 1 to 12 or kept");
    require(year == unset || (year >= 1994 && year <= 1996), "year 1994 to 1996 or kept");
    return 0;
}
