#include "reports/report_parser.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "common/civil_date.h"

namespace {

constexpr std::array<std::string_view, 12> monthWords{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Characters [begin, end) of a text.
struct Span {
    std::size_t begin = 0;
    std::size_t end = 0;
};

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// What, standing right beside a figure, would make it a longer one.
bool continuesFigure(char c)
{
    return isDigit(c) || c == '.';
}

Span fieldSpan(const SeriesRule& rule, const TextLine& line)
{
    const std::size_t n = line.size();
    if (!rule.endOfLine) {
        const auto first = static_cast<std::size_t>(rule.firstColumn - 1);
        const auto last = static_cast<std::size_t>(rule.lastColumn);
        return {first < n ? first : n, last < n ? last : n};
    }
    // The figure ends the line: the nine characters before a lone line feed,
    // or the eight before a carriage return and line feed.
    const std::size_t begin = n > 10 ? n - 10 : 0;
    std::size_t end = begin + 9 < n ? begin + 9 : n;
    if (end > begin && line[end - 1] == '\r') {
        --end;
    }
    return {begin, end};
}

// Where the figure stands within its field. The blanks around it and the
// line end after it are no part of it, nor is anything past the word.
Span figureSpan(const TextLine& field, FigureWord word)
{
    std::size_t end = field.size();
    while (end > 0 && (field[end - 1] == ' ' || field[end - 1] == '\r' || field[end - 1] == '\n')) {
        --end;
    }
    std::size_t begin = 0;
    while (begin < end && field[begin] == ' ') {
        ++begin;
    }
    if (word == FigureWord::first) {
        std::size_t stop = begin;
        while (stop < end && field[stop] != ' ') {
            ++stop;
        }
        return {begin, stop};
    }
    std::size_t start = end;
    while (start > begin && field[start - 1] != ' ') {
        --start;
    }
    return {start, end};
}

// Digits with at most one point, at least one digit, at most 12 before the
// point: no sign, no separator, nothing else.
bool isPlain(const TextLine& text)
{
    std::size_t digits = 0;
    std::size_t wholeDigits = 0;
    bool point = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '.') {
            if (point) {
                return false;
            }
            point = true;
        } else if (isDigit(c)) {
            ++digits;
            if (!point) {
                ++wholeDigits;
            }
        } else {
            return false;
        }
    }
    return digits > 0 && wholeDigits <= 12;
}

// A plain figure's value. The text conversion takes five decimals at most and
// wants one after a point: the further ones are cut, as in every Decimal
// result, and a point that ends the figure goes.
Decimal plainValue(const TextLine& text, std::uint8_t& errorStatus)
{
    const std::size_t point = text.view().find('.');
    TextLine digits = text;
    if (point != std::string_view::npos) {
        digits = text.slice(0, point + 1 + 5);
        if (digits[digits.size() - 1] == '.') {
            digits = digits.slice(0, point);
        }
    }
    return decimalFromText(digits, errorStatus);
}

// The figure at [at.begin, at.end) of a field: refused or read.
ReportFigure readFigureAt(const TextLine& field, Span at, std::uint8_t& errorStatus)
{
    ReportFigure figure;
    figure.text = field.slice(at.begin, at.end - at.begin);
    if (figure.text.empty()) {
        figure.fault = FigureFault::missing;
    } else if (!isPlain(figure.text)) {
        figure.fault = FigureFault::notPlain;
    } else {
        figure.value = plainValue(figure.text, errorStatus);
    }
    return figure;
}

} // namespace

TextLine extractReportField(const SeriesRule& rule, const TextLine& line)
{
    const Span field = fieldSpan(rule, line);
    return line.slice(field.begin, field.end - field.begin);
}

ReportFigure parseReportValue(const TextLine& field, std::uint8_t& errorStatus, FigureWord word)
{
    return readFigureAt(field, figureSpan(field, word), errorStatus);
}

ReportFigure readReportFigure(const SeriesRule& rule, const TextLine& line, std::uint8_t& errorStatus)
{
    const Span field = fieldSpan(rule, line);
    const TextLine text = extractReportField(rule, line);
    const FigureWord word = rule.endOfLine ? FigureWord::last : FigureWord::first;
    const Span at = figureSpan(text, word);

    // A figure that touches an end of its field and goes on beyond it would
    // otherwise read as the part of it that the field holds.
    const Span inLine{field.begin + at.begin, field.begin + at.end};
    Span whole = inLine;
    if (at.begin < at.end && at.begin == 0) {
        while (whole.begin > 0 && continuesFigure(line[whole.begin - 1])) {
            --whole.begin;
        }
    }
    if (at.begin < at.end && at.end == text.size()) {
        while (whole.end < line.size() && continuesFigure(line[whole.end])) {
            ++whole.end;
        }
    }

    ReportFigure figure;
    if (whole.begin < inLine.begin || whole.end > inLine.end) {
        figure.fault = whole.begin < inLine.begin ? FigureFault::startsBefore : FigureFault::runsPast;
        figure.text = line.slice(whole.begin, whole.end - whole.begin);
    } else {
        figure = parseReportValue(text, errorStatus, word);
    }
    if (rule.endOfLine) {
        figure.firstColumn = static_cast<std::int16_t>(field.begin + 1);
        figure.lastColumn = static_cast<std::int16_t>(field.end);
    } else {
        figure.firstColumn = rule.firstColumn;
        figure.lastColumn = rule.lastColumn;
    }
    return figure;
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

// Every month word is tried in turn and the last one found wins; this is
// what a hand-written report relies on, quirks included ("Feb" beside
// "Market" reads as March).
DatePart parseReportDate(const TextLine& line, std::int16_t& day, std::int16_t& month, std::int16_t& year)
{
    bool monthFound = false;
    bool dayFound = false;
    bool yearFound = false;
    for (std::size_t i = 0; i < monthWords.size(); ++i) {
        if (line.contains(monthWords[i])) {
            month = static_cast<std::int16_t>(i + 1);
            monthFound = true;
        }
    }
    const std::int16_t written = reportDayWritten(line);
    dayFound = written >= 0;
    // Trying each year in turn, the last one found would win: that is the
    // greatest one the line holds, found here in one pass.
    for (std::size_t i = 0; i + 4 <= line.size(); ++i) {
        std::int16_t value = 0;
        std::size_t k = 0;
        while (k < 4 && isDigit(line[i + k])) {
            value = static_cast<std::int16_t>(value * 10 + (line[i + k] - '0'));
            ++k;
        }
        if (k == 4 && value >= firstReportYear && value <= lastReportYear && (!yearFound || value > year)) {
            year = value;
            yearFound = true;
        }
    }
    // Without a year, February may have its 29th.
    const std::int16_t monthDays = monthFound ? daysInMonth(month, yearFound ? year : 2000) : 31;
    const bool dayInMonth = dayFound && written >= 1 && written <= monthDays;
    if (dayInMonth) {
        day = written;
    }
    return !monthFound   ? DatePart::month
           : !dayFound   ? DatePart::day
           : !dayInMonth ? DatePart::dayNotInMonth
           : !yearFound  ? DatePart::year
                         : DatePart::none;
}

// A run of digits ending at a comma, the whole run: "32," is 32, never 2.
// A run of three or more digits is a year or a figure, not a day. Where the
// line writes several, the greatest is the day, as trying each day in turn
// with the last one found winning always chose ("Report no. 12, March 21,"
// is the 21st).
std::int16_t reportDayWritten(const TextLine& line)
{
    std::int16_t day = -1;
    for (std::size_t comma = 0; comma < line.size(); ++comma) {
        if (line[comma] != ',') {
            continue;
        }
        std::size_t start = comma;
        while (start > 0 && isDigit(line[start - 1])) {
            --start;
        }
        const std::size_t digits = comma - start;
        if (digits >= 1 && digits <= 2) {
            day = std::max(day, parseShortInteger(line.slice(start, digits)));
        }
    }
    return day;
}
