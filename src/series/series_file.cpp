#include "series/series_file.h"

#include <utility>

namespace {

constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
constexpr std::size_t maxWholeDigits = 12;
constexpr std::size_t keptDecimals = 5;

std::string_view withoutQuotes(std::string_view field)
{
    if (field.size() >= 2 && field.front() == '"' && field.back() == '"') {
        return field.substr(1, field.size() - 2);
    }
    return field;
}

} // namespace

void csvFields(std::string_view line, std::vector<std::string_view>& fields)
{
    fields.clear();
    std::size_t from = 0;
    for (;;) {
        const std::size_t at = line.find(',', from);
        fields.push_back(withoutQuotes(line.substr(from, at == std::string_view::npos ? line.npos : at - from)));
        if (at == std::string_view::npos) {
            return;
        }
        from = at + 1;
    }
}

bool parseSeriesValue(std::string_view text, Decimal& value)
{
    const bool negative = !text.empty() && text[0] == '-';
    std::size_t whole = 0;
    std::size_t decimals = 0;
    bool point = false;
    std::int64_t stored = 0; // the digits kept, the whole part and five decimals
    for (std::size_t k = negative ? 1 : 0; k < text.size(); ++k) {
        const char c = text[k];
        if (c == '.' && !point) {
            point = true;
        } else if (c >= '0' && c <= '9') {
            if (!point) {
                ++whole;
                if (whole > maxWholeDigits) {
                    return false;
                }
                stored = stored * 10 + (c - '0');
            } else if (++decimals <= keptDecimals) {
                stored = stored * 10 + (c - '0'); // past the fifth: cut
            }
        } else {
            return false;
        }
    }
    if (point ? decimals == 0 : whole == 0) {
        return false;
    }
    for (std::size_t k = decimals; k < keptDecimals; ++k) {
        stored *= 10;
    }
    value = fromStored(negative ? -stored : stored);
    return true;
}

bool SeriesFileParser::refuse(SeriesLineFault kind, std::string_view text)
{
    // The text goes into a message on a terminal: no control bytes, and not
    // the whole of a runaway line.
    constexpr std::size_t shown = 60;
    std::string kept;
    for (const char c : text.substr(0, shown)) {
        kept += static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? '?' : c;
    }
    if (text.size() > shown) {
        kept += "...";
    }
    fault_ = {kind, lineNumber_, kept};
    return false;
}

bool SeriesFileParser::addLine(std::string_view line)
{
    if (fault_.kind != SeriesLineFault::none) {
        return false;
    }
    ++lineNumber_;
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    if (!haveHeader_) {
        if (line.starts_with(byteOrderMark)) {
            line.remove_prefix(byteOrderMark.size());
        }
        haveHeader_ = true;
        csvFields(line, fields_);
        const std::vector<std::string_view>& names = fields_;
        fieldCount_ = names.size();
        if (names.size() < 2) {
            return refuse(SeriesLineFault::noValueColumn, line);
        }
        for (std::size_t k = 1; k < names.size(); ++k) {
            if (names[k] == "Close") {
                valueColumn_ = k;
                break;
            }
        }
        return true;
    }
    if (line.empty()) {
        return true; // a blank line, often the last, says nothing
    }
    csvFields(line, fields_);
    const std::vector<std::string_view>& fields = fields_;
    const DateReading reading = readIsoDate(fields[0]);
    if (!reading.ok()) {
        return refuse(SeriesLineFault::badDate, fields[0]);
    }
    const CivilDate date = reading.date;
    const std::int32_t day = dayNumberOf(date);
    if (haveDate_ && day <= lastDay_) {
        return refuse(SeriesLineFault::notRising, std::string(isoDateText(date).view()) + " " +
                                                      std::string(isoDateText(dateOfDayNumber(lastDay_)).view()));
    }
    haveDate_ = true;
    lastDay_ = day;
    if (fields.size() != fieldCount_) {
        refuse(SeriesLineFault::fieldCount, line);
        fault_.fields = fields.size();
        fault_.headerFields = fieldCount_;
        return false;
    }
    const std::string_view text = fields[valueColumn_];
    if (text.empty() || text == ".") {
        return true; // a missing observation
    }
    Decimal value;
    if (!parseSeriesValue(text, value)) {
        return refuse(SeriesLineFault::badValue, text);
    }
    observations_.push_back({day, value});
    return true;
}

bool SeriesFileParser::finish()
{
    if (fault_.kind == SeriesLineFault::none && !haveHeader_) {
        lineNumber_ = 1;
        return refuse(SeriesLineFault::noHeader, "");
    }
    return fault_.kind == SeriesLineFault::none;
}

SeriesParse parseSeriesLines(std::string_view text)
{
    SeriesFileParser parser;
    std::size_t from = 0;
    while (from < text.size()) {
        const std::size_t end = text.find('\n', from);
        const std::string_view line = text.substr(from, end == text.npos ? text.npos : end - from);
        if (!parser.addLine(line)) {
            break;
        }
        from = end == text.npos ? text.size() : end + 1;
    }
    parser.finish();
    return {parser.takeObservations(), parser.fault()};
}

std::string describeSeriesFault(const SeriesFileFault& fault)
{
    const std::string at = "line " + std::to_string(fault.line) + ": ";
    switch (fault.kind) {
    case SeriesLineFault::none:
        return {};
    case SeriesLineFault::noHeader:
        return "empty: no header line";
    case SeriesLineFault::noValueColumn:
        return at + "the header \"" + fault.text + "\" names no value column";
    case SeriesLineFault::badDate:
        return at + "\"" + fault.text + "\" is not a date YYYY-MM-DD";
    case SeriesLineFault::notRising: {
        const std::size_t blank = fault.text.find(' ');
        return at + "the dates do not rise: " + fault.text.substr(0, blank) + " after " + fault.text.substr(blank + 1);
    }
    case SeriesLineFault::fieldCount:
        return at + std::to_string(fault.fields) + " fields where the header has " +
               std::to_string(fault.headerFields) + ": \"" + fault.text + "\"";
    case SeriesLineFault::badValue:
        return at + "\"" + fault.text + "\" is not a plain number";
    }
    return {};
}
