// One report line, as the reader leaves it, through every series rule and
// the date parse. A figure is read exactly or refused: what it reads as must
// be the number written, and only the characters beside its field may add a
// refusal to what the field alone gives. No rule may reach outside the line.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/civil_date.h"
#include "decimal/decimal.h"
#include "fuzz_support.h"
#include "reports/report_parser.h"
#include "reports/series_rules.h"

using fuzzing::require;

namespace {

// What a plain figure stands for, as decimalToText shows it, worked out from
// its digits alone: no leading zeros, five decimals, any further ones cut.
// Empty for a text that is not plain (digits and at most one point, at least
// one digit, at most 12 before the point).
std::string writtenValue(std::string_view figure)
{
    const std::size_t point = figure.find('.');
    const std::string_view whole = figure.substr(0, point);
    const std::string_view decimals = point == std::string_view::npos ? "" : figure.substr(point + 1);
    const auto digitsOnly = [](std::string_view s) { return s.find_first_not_of("0123456789") == s.npos; };
    if (!digitsOnly(whole) || !digitsOnly(decimals) || whole.size() + decimals.size() == 0 || whole.size() > 12) {
        return "";
    }
    const std::size_t lead = whole.find_first_not_of('0');
    std::string out(lead == whole.npos ? "0" : whole.substr(lead));
    out += '.';
    out += decimals.substr(0, 5);
    out.resize(out.find('.') + 6, '0');
    return out;
}

bool sameFigure(const ReportFigure& a, const ReportFigure& b)
{
    return a.value == b.value && a.fault == b.fault && a.text == b.text;
}

} // namespace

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
        const ReportFigure figure = readReportFigure(rule, line, status);
        std::uint8_t statusAgain = 0;
        require(sameFigure(readReportFigure(rule, line, statusAgain), figure), "same line, same figure");

        // The field alone gives the same reading, unless what stands beside
        // the field continues the figure.
        const FigureWord word = rule.endOfLine ? FigureWord::last : FigureWord::first;
        const ReportFigure inField = parseReportValue(field, status, word);
        if (figure.fault == FigureFault::runsPast || figure.fault == FigureFault::startsBefore) {
            require(inField.fault != FigureFault::missing, "a figure runs on only from its field");
            require(figure.text.size() > inField.text.size() && figure.text.contains(inField.text.view()),
                    "a figure that runs on is shown whole");
        } else {
            require(sameFigure(figure, inField), "the field alone gives the figure");
        }

        if (figure.fault == FigureFault::none) {
            const std::string written = writtenValue(figure.text.view());
            require(!written.empty(), "only a plain figure is read");
            require(decimalToText(figure.value).trimmedLeft() == written, "a figure reads as written");
            require(field.contains(figure.text.view()), "the figure is part of its field");
        } else {
            require(figure.value == Decimal{}, "a refused figure has no value");
            require(figure.text.empty() == (figure.fault == FigureFault::missing), "a refusal shows the text found");
        }
        require(figure.firstColumn >= 1 && figure.lastColumn <= static_cast<std::int16_t>(TextLine::capacity) &&
                    figure.lastColumn >= figure.firstColumn - 1,
                "the field's columns lie on the line");
    }

    // The line itself as a field and as a short integer.
    const std::int16_t whole = parseShortInteger(line);
    require(whole >= 0, "short integers are never negative");
    std::uint8_t status = 0;
    parseReportValue(line, status);

    const std::int16_t unset = -7;
    std::int16_t day = unset;
    std::int16_t month = unset;
    std::int16_t year = unset;
    const DatePart missing = parseReportDate(line, day, month, year);
    require(day == unset || (day >= 1 && day <= 31), "day 1 to 31 or kept");
    require(month == unset || (month >= 1 && month <= 12), "month 1 to 12 or kept");
    require(year == unset || (year >= firstReportYear && year <= lastReportYear), "year 1900 to 2099 or kept");
    // Each year tried in turn, the last one found winning.
    static const std::array<std::string, lastReportYear - firstReportYear + 1> years = [] {
        std::array<std::string, lastReportYear - firstReportYear + 1> all;
        for (std::size_t i = 0; i < all.size(); ++i) {
            all[i] = std::to_string(firstReportYear + static_cast<int>(i));
        }
        return all;
    }();
    std::int16_t lastYearFound = unset;
    for (std::size_t i = 0; i < years.size(); ++i) {
        if (line.view().find(years[i]) != std::string_view::npos) {
            lastYearFound = static_cast<std::int16_t>(firstReportYear + static_cast<int>(i));
        }
    }
    require(year == lastYearFound, "the year is the last one found");
    // The first part missing is named; those before it were found.
    require((missing == DatePart::month) == (month == unset), "a missing month is named");
    const bool dayFault = missing == DatePart::day || missing == DatePart::dayNotInMonth;
    require(missing == DatePart::month || dayFault == (day == unset), "a missing or impossible day is named");
    require(missing == DatePart::month || dayFault || (missing == DatePart::year) == (year == unset),
            "a missing year is named");
    // A day taken is a day of its month, February's 29th only where the
    // year allows it (or the line has none).
    require(day == unset || month == unset || day <= daysInMonth(month, year == unset ? 2000 : year),
            "the day lies within its month");
    return 0;
}
