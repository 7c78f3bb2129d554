#include "series/series_file.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
constexpr std::size_t maxWholeDigits = 12;
// Every series value is below 10^8 (the largest index is in the tens of
// thousands), and a yield or rate is a percentage from -20 to 100.
constexpr std::int64_t maxValueStored = 100000000LL * 100000;
constexpr std::int64_t minPercentStored = -20LL * 100000;
constexpr std::int64_t maxPercentStored = 100LL * 100000;
constexpr std::size_t keptDecimals = 5;

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool sameName(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return lower(x) == lower(y);
           });
}

// Each delimiter's byte and name, in the order of SeriesDelimiter.
struct DelimiterSpelling {
    char byte;
    const char* name;
};
constexpr std::array<DelimiterSpelling, 3> delimiterSpellings{{{',', "comma"}, {';', "semicolon"}, {'\t', "tab"}}};

char delimiterChar(SeriesDelimiter delimiter)
{
    return delimiterSpellings[static_cast<std::size_t>(delimiter)].byte;
}

// The header's delimiter: a tab where it has one outside quotes, else a
// semicolon, else a comma. A wrong choice cannot read a file wrong: its data
// lines would not split into the header's columns.
SeriesDelimiter headerDelimiter(std::string_view header)
{
    bool quoted = false;
    bool semicolon = false;
    for (const char c : header) {
        if (c == '"') {
            quoted = !quoted;
        } else if (!quoted && c == '\t') {
            return SeriesDelimiter::tab;
        } else if (!quoted && c == ';') {
            semicolon = true;
        }
    }
    return semicolon ? SeriesDelimiter::semicolon : SeriesDelimiter::comma;
}

// The text shown for a value in a message: what the table would hold.
std::string valueText(bool missing, Decimal value)
{
    return missing ? std::string("a missing day") : std::string(decimalToText(value).trimmedLeft().view());
}

std::string dateText(std::int32_t dayNumber)
{
    return std::string(isoDateText(dateOfDayNumber(dayNumber)).view());
}

// A text from the file as a message shows it: no control bytes (it goes to
// a terminal), and not the whole of a runaway line.
std::string shownText(std::string_view text)
{
    constexpr std::size_t shown = 60;
    std::string kept;
    for (const char c : text.substr(0, shown)) {
        kept += static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? '?' : c;
    }
    if (text.size() > shown) {
        kept += "...";
    }
    return kept;
}

// "\"Date\", \"Open\", \"High\"", as shown in a message.
std::string quotedList(const std::vector<CsvField>& fields)
{
    std::string list;
    for (const CsvField& field : fields) {
        list += (list.empty() ? "\"" : ", \"") + std::string(field.text) + "\"";
    }
    return shownText(list);
}

} // namespace

const char* delimiterName(SeriesDelimiter delimiter)
{
    return delimiterSpellings[static_cast<std::size_t>(delimiter)].name;
}

bool csvFields(std::string_view line, char delimiter, std::vector<CsvField>& fields)
{
    fields.clear();
    std::size_t at = 0;
    for (;;) {
        while (at < line.size() && line[at] == ' ') {
            ++at;
        }
        CsvField field;
        std::size_t end = 0; // where the field's delimiter is, or the line's end
        if (at < line.size() && line[at] == '"') {
            std::size_t close = at + 1;
            for (;; close += 2) {
                close = line.find('"', close);
                if (close == std::string_view::npos) {
                    return false;
                }
                if (close + 1 >= line.size() || line[close + 1] != '"') {
                    break; // not a doubled quote: the closing one
                }
            }
            field = {line.substr(at + 1, close - at - 1), true};
            end = close + 1;
            while (end < line.size() && line[end] == ' ') {
                ++end;
            }
            if (end < line.size() && line[end] != delimiter) {
                return false;
            }
        } else {
            end = std::min(line.find(delimiter, at), line.size());
            field = {trimmed(line.substr(at, end - at)), false};
        }
        fields.push_back(field);
        if (end >= line.size()) {
            return true;
        }
        at = end + 1;
    }
}

bool parseSeriesValue(std::string_view text, Decimal& value, char decimalMark, char groupMark)
{
    const bool negative = !text.empty() && text[0] == '-';
    std::size_t whole = 0;
    std::size_t decimals = 0;
    std::size_t group = 0; // digits since the last group mark
    bool grouped = false;
    bool point = false;
    std::int64_t stored = 0; // the digits kept, the whole part and five decimals
    for (std::size_t k = negative ? 1 : 0; k < text.size(); ++k) {
        const char c = text[k];
        if (c == decimalMark && !point) {
            if (grouped && group != 3) {
                return false;
            }
            point = true;
        } else if (groupMark != 0 && c == groupMark && !point) {
            // 4,779 and 12,345,678: one to three digits, then threes.
            if (whole == 0 || (grouped ? group != 3 : group > 3)) {
                return false;
            }
            grouped = true;
            group = 0;
        } else if (c >= '0' && c <= '9') {
            if (!point) {
                ++whole;
                ++group;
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
    if (grouped && !point && group != 3) {
        return false;
    }
    for (std::size_t k = decimals; k < keptDecimals; ++k) {
        stored *= 10;
    }
    value = fromStored(negative ? -stored : stored);
    return true;
}

bool marksMissingDay(std::string_view text)
{
    if (text.size() > 4 || (!text.empty() && text[0] >= '0' && text[0] <= '9')) {
        return false; // a figure, as nearly every field is
    }
    using namespace std::string_view_literals;
    for (const std::string_view mark : {""sv, "."sv, "-"sv, "null"sv, "nan"sv, "na"sv, "n/a"sv, "#n/a"sv}) {
        if (sameName(text, mark)) {
            return true;
        }
    }
    return false;
}

bool SeriesFileParser::refuse(SeriesLineFault kind, std::string_view text)
{
    observations_.clear(); // a file refused gives nothing
    fault_ = {};
    fault_.kind = kind;
    fault_.line = lineNumber_;
    fault_.text = shownText(text);
    fault_.delimiter = layout_.delimiter;
    return false;
}

bool SeriesFileParser::readHeader(std::string_view line)
{
    layout_.delimiter = headerDelimiter(line);
    delimiter_ = delimiterChar(layout_.delimiter);
    if (!csvFields(line, delimiter_, fields_)) {
        return refuse(SeriesLineFault::badQuotes, line);
    }
    const std::vector<CsvField>& names = fields_;
    fieldCount_ = names.size();
    WrittenDate date;
    if (names.size() >= 2 && readWrittenDate(names[0].text, date) == DateTextFault::none) {
        return refuse(SeriesLineFault::dataForHeader, line);
    }
    if (names.size() < 2) {
        return refuse(SeriesLineFault::noValueColumn, line);
    }
    // The value's names, most certain first; a column named by the series
    // comes after the market-data sites' names.
    const SeriesNames* own = options_.series >= 1 && options_.series <= seriesCount
                                 ? &seriesNames[static_cast<std::size_t>(options_.series)]
                                 : nullptr;
    const std::array<std::array<const char*, 2>, 4> levels{{
        {"Close", nullptr},
        {"Adj Close", nullptr},
        {"Price", "Value"},
        {own != nullptr ? own->identifier : nullptr, own != nullptr ? own->ownName : nullptr},
    }};
    for (const std::array<const char*, 2>& level : levels) {
        std::vector<CsvField> found;
        for (std::size_t k = 1; k < names.size(); ++k) {
            for (const char* name : level) {
                // A column counts once, though both names of a level are its
                // own (the service's SP500 is pbond's sp500).
                if (name != nullptr && sameName(names[k].text, name)) {
                    found.push_back(names[k]);
                    layout_.valueIndex = k;
                    break;
                }
            }
        }
        if (found.size() > 1) {
            refuse(SeriesLineFault::twoValueColumns, {});
            fault_.text = quotedList(found);
            return false;
        }
        if (found.size() == 1) {
            layout_.valueColumn = std::string(found[0].text);
            return true;
        }
    }
    if (names.size() == 2) {
        layout_.valueIndex = 1;
        layout_.valueColumn = std::string(names[1].text);
        return true;
    }
    refuse(SeriesLineFault::noValueColumn, {});
    fault_.text = quotedList(names);
    fault_.fields = names.size();
    return false;
}

bool SeriesFileParser::readValue(std::string_view text, bool quoted, Row& row)
{
    row.missing = marksMissingDay(text);
    if (row.missing) {
        return true;
    }
    // A semicolon file writes the decimal comma, with points between the
    // thousands; a comma file the decimal point, with commas between the
    // thousands only inside quotes, where they cannot split the line.
    bool read = false;
    if (layout_.delimiter == SeriesDelimiter::semicolon) {
        read = parseSeriesValue(text, row.value, ',', '.');
    } else {
        read = parseSeriesValue(text, row.value, '.', quoted ? ',' : 0);
    }
    if (!read) {
        return refuse(SeriesLineFault::badValue, text);
    }
    // Refused here, naming the line, rather than overflowing the models'
    // and the prices' arithmetic far downstream.
    if (row.value.stored >= maxValueStored || row.value.stored <= -maxValueStored) {
        return refuse(SeriesLineFault::tooLarge, text);
    }
    const bool percentage = options_.series == 1 || options_.series == 2 || options_.series == 4;
    if (percentage && (row.value.stored < minPercentStored || row.value.stored > maxPercentStored)) {
        return refuse(SeriesLineFault::notPercentage, text);
    }
    return true;
}

bool SeriesFileParser::splitLine(std::string_view line, LineFields& out)
{
    // Nearly every line has no quote: the date and the value fields are
    // taken out at the delimiters before them, and the rest only counted.
    if (std::memchr(line.data(), '"', line.size()) == nullptr) {
        const char delimiter = delimiter_;
        const std::size_t wanted = layout_.valueIndex;
        std::size_t k = 0;    // fields ended so far
        std::size_t from = 0; // where the current field starts
        std::size_t i = 0;
        const auto take = [&](std::size_t end) {
            if (k == 0) {
                out.date = trimmed(line.substr(from, end - from));
            } else if (k == wanted) {
                out.value = {trimmed(line.substr(from, end - from)), false};
            }
            ++k;
            from = end + 1;
        };
        for (; i < line.size() && k <= wanted; ++i) {
            if (line[i] == delimiter) {
                take(i);
            }
        }
        if (k <= wanted) {
            take(line.size());
        } else {
            k += static_cast<std::size_t>(std::count(line.begin() + static_cast<std::ptrdiff_t>(i), line.end(), delimiter)) +
                 1;
        }
        out.count = k;
        out.empty = out.date.empty() && line.find_first_not_of(std::string{' ', '\t', delimiter}) == line.npos;
        return true;
    }
    if (!csvFields(line, delimiter_, fields_)) {
        return refuse(SeriesLineFault::badQuotes, line);
    }
    out.date = fields_[0].text;
    out.value = layout_.valueIndex < fields_.size() ? fields_[layout_.valueIndex] : CsvField{};
    out.count = fields_.size();
    out.empty = std::all_of(fields_.begin(), fields_.end(), [](const CsvField& f) { return f.text.empty(); });
    return true;
}

bool SeriesFileParser::addLine(std::string_view line)
{
    if (fault_.kind != SeriesLineFault::none || finished_) {
        return false;
    }
    ++lineNumber_;
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    if (lineNumber_ == 1 && line.starts_with(byteOrderMark)) {
        line.remove_prefix(byteOrderMark.size());
    }
    if (trimmed(line).empty()) {
        return true; // a blank line, often the last, says nothing
    }
    if (!haveHeader_) {
        if (trimmed(line).front() == '#') {
            return true; // a note above the header
        }
        haveHeader_ = true;
        return readHeader(line);
    }
    LineFields fields;
    if (!splitLine(line, fields)) {
        return false;
    }
    if (fields.empty) {
        return true; // a spreadsheet's empty row
    }
    WrittenDate date;
    switch (readWrittenDate(fields.date, date)) {
    case DateTextFault::none:
        break;
    case DateTextFault::notADate:
        return refuse(SeriesLineFault::badDate, fields.date);
    case DateTextFault::noSuchDay:
        refuse(SeriesLineFault::badDate, fields.date);
        fault_.otherText = dateProblem(dateIn(date, date.layout), {}, "");
        return false;
    case DateTextFault::twoDigitYear:
        return refuse(SeriesLineFault::twoDigitYear, fields.date);
    }
    if (layout_.dates == DateLayout::none) {
        layout_.dates = date.layout;
        firstDate_ = shownText(fields.date);
    } else if (date.layout != layout_.dates) {
        refuse(SeriesLineFault::otherDateLayout, fields.date);
        fault_.otherText = firstDate_;
        return false;
    }
    Row row{static_cast<std::uint32_t>(lineNumber_), 0, false, {}};
    const bool waits = date.layout == DateLayout::slashed && options_.slashOrder == SlashOrder::unknown;
    if (waits) {
        // Kept as written until the file settles the order.
        row.date = date.year * 10000 + date.first * 100 + date.second;
        if (date.first > 12 || date.second > 12) {
            // A number above 12 can only be a day: it settles the whole file.
            const bool dayFirst = date.first > 12;
            Evidence& mine = dayFirst ? dayFirst_ : monthFirst_;
            const Evidence& other = dayFirst ? monthFirst_ : dayFirst_;
            if (other.line != 0) {
                refuse(SeriesLineFault::slashBothWays, fields.date);
                fault_.otherLine = other.line;
                fault_.otherText = other.text;
                fault_.dayFirst = dayFirst;
                return false;
            }
            if (mine.line == 0) {
                mine = {lineNumber_, shownText(fields.date)};
            }
        }
    } else if (date.layout == DateLayout::slashed) {
        // The order the user gave.
        const DateLayout settled = settledLayout(options_.slashOrder);
        const DateReading reading = dateIn(date, settled);
        if (!reading.ok()) {
            refuse(SeriesLineFault::badDate, fields.date);
            fault_.otherText = dateProblem(reading, {}, "") + " (read as " + dateLayoutName(settled) + ")";
            return false;
        }
        row.date = dayNumberOf(reading.date);
    } else if (date.date.year == lastCivil_.year && date.date.month == lastCivil_.month) {
        // Within the month of the line before, as most lines are: its day
        // number counts on from that one's.
        row.date = lastDayNumber_ + (date.date.day - lastCivil_.day);
    } else {
        row.date = dayNumberOf(date.date);
        lastCivil_ = date.date;
        lastDayNumber_ = row.date;
    }
    if (fields.count != fieldCount_) {
        refuse(SeriesLineFault::fieldCount, line);
        fault_.fields = fields.count;
        fault_.headerFields = fieldCount_;
        return false;
    }
    if (!readValue(fields.value.text, fields.value.quoted, row)) {
        return false;
    }
    if (waits) {
        rows_.push_back(row);
        return true;
    }
    return takeRow(row);
}

// The dates rise throughout, or fall throughout (newest first); a date
// twice counts once when both lines say the same.
bool SeriesFileParser::takeRow(const Row& row)
{
    if (haveLast_) {
        if (row.date == last_.date) {
            if (row.missing != last_.missing || (!row.missing && row.value != last_.value)) {
                refuseRow(SeriesLineFault::twoValues, row, dateText(row.date));
                fault_.otherLine = last_.line;
                fault_.otherText = valueText(last_.missing, last_.value) + " and " + valueText(row.missing, row.value);
                return false;
            }
            return true;
        }
        const int step = row.date > last_.date ? 1 : -1;
        if (direction_ == 0) {
            direction_ = step;
        } else if (step != direction_) {
            refuseRow(SeriesLineFault::notInOrder, row, dateText(row.date));
            fault_.otherText = dateText(last_.date);
            return false;
        }
    }
    last_ = row;
    haveLast_ = true;
    if (row.missing) {
        ++layout_.missingDays;
    } else {
        observations_.push_back({row.date, row.value});
    }
    return true;
}

bool SeriesFileParser::refuseRow(SeriesLineFault kind, const Row& row, std::string text)
{
    refuse(kind, {});
    fault_.line = row.line;
    fault_.text = shownText(text);
    return false;
}

bool SeriesFileParser::settleDates()
{
    if (layout_.dates == DateLayout::slashed && options_.slashOrder == SlashOrder::unknown) {
        const SlashOrder order = dayFirst_.line != 0     ? SlashOrder::dayFirst
                                 : monthFirst_.line != 0 ? SlashOrder::monthFirst
                                                         : SlashOrder::unknown;
        if (order == SlashOrder::unknown) {
            return refuseRow(SeriesLineFault::slashUnsettled, rows_.front(), firstDate_);
        }
        layout_.dates = settledLayout(order);
        for (Row& row : rows_) {
            const WrittenDate d{DateLayout::slashed, row.date / 10000, row.date / 100 % 100, row.date % 100, {}};
            const DateReading reading = dateIn(d, layout_.dates);
            if (!reading.ok()) {
                // Only a date whose day is above 12 settles the order, and
                // its day exists; another may not in that order.
                refuseRow(SeriesLineFault::badDate, row,
                          std::to_string(d.first) + "/" + std::to_string(d.second) + "/" + std::to_string(d.year));
                fault_.otherText = dateProblem(reading, {}, "") + " (read as " + dateLayoutName(layout_.dates) + ")";
                return false;
            }
            row.date = dayNumberOf(reading.date);
            if (!takeRow(row)) {
                return false;
            }
        }
        rows_.clear();
        rows_.shrink_to_fit();
    } else if (layout_.dates == DateLayout::slashed) {
        layout_.dates = settledLayout(options_.slashOrder);
    }
    layout_.newestFirst = direction_ < 0;
    if (layout_.newestFirst) {
        std::reverse(observations_.begin(), observations_.end());
    }
    return true;
}

void SeriesFileParser::expectBytes(std::uint64_t bytes)
{
    // A line of a date and a value takes at least 11 bytes ("20240131,1"
    // and its line feed); room for that many costs only the pages used.
    constexpr std::uint64_t shortestLine = 11;
    observations_.reserve(static_cast<std::size_t>(bytes / shortestLine));
}

bool SeriesFileParser::finish()
{
    if (finished_) {
        return fault_.kind == SeriesLineFault::none;
    }
    finished_ = true;
    if (fault_.kind != SeriesLineFault::none) {
        return false;
    }
    if (!haveHeader_) {
        lineNumber_ = 1;
        return refuse(SeriesLineFault::noHeader, "");
    }
    return settleDates();
}

SeriesParse parseSeriesLines(std::string_view text, SeriesReadOptions options)
{
    SeriesFileParser parser(options);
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
    return {parser.takeObservations(), parser.layout(), parser.fault()};
}

std::string describeSeriesFault(const SeriesFileFault& fault)
{
    const std::string at = "line " + std::to_string(fault.line) + ": ";
    const std::string pair = "lines " + std::to_string(fault.otherLine) + " and " + std::to_string(fault.line) + ": ";
    const std::string found = "\"" + fault.text + "\"";
    switch (fault.kind) {
    case SeriesLineFault::none:
        return {};
    case SeriesLineFault::noHeader:
        return "empty: no header line";
    case SeriesLineFault::dataForHeader:
        return at + found + " is a date and a value, not a header; put a line of names such as Date,Value above it";
    case SeriesLineFault::noValueColumn:
        if (fault.fields == 0) {
            return at + "the header " + found +
                   " names no value column; it needs the date and a value, with a comma, semicolon or tab "
                   "between them";
        }
        return at + "no value column among " + fault.text + "; name the one to read Close, Price or Value";
    case SeriesLineFault::twoValueColumns:
        return at + "both " + fault.text + " could be the value; rename or remove one";
    case SeriesLineFault::badQuotes:
        return at + "a quote left open or text after a closing quote: " + found +
               "; quote a field whole, a quote inside doubled (\"\")";
    case SeriesLineFault::badDate:
        if (!fault.otherText.empty()) {
            return at + found + " is no date: " + fault.otherText;
        }
        return at + found + " is not a date YYYY-MM-DD, YYYY/MM/DD, YYYYMMDD, DD.MM.YYYY, MM/DD/YYYY or DD/MM/YYYY";
    case SeriesLineFault::twoDigitYear:
        return at + found + " has a two-digit year; save the file with four-digit years";
    case SeriesLineFault::otherDateLayout:
        return at + found + " is not written as the file's first date, \"" + fault.otherText +
               "\"; write every date the same way";
    case SeriesLineFault::slashBothWays:
        return pair + "\"" + fault.otherText + "\" has the " + (fault.dayFirst ? "month" : "day") + " first and " +
               found + " the " + (fault.dayFirst ? "day" : "month") + "; write every date the same way";
    case SeriesLineFault::slashUnsettled:
        return at + "no date shows whether " + found +
               " is MM/DD/YYYY or DD/MM/YYYY; say which with --date-order mdy or --date-order dmy";
    case SeriesLineFault::notInOrder:
        return at + fault.text + " after " + fault.otherText +
               ": the dates neither rise nor fall throughout; sort the file by date";
    case SeriesLineFault::twoValues:
        return pair + fault.text + " twice, with " + fault.otherText + "; keep the right one";
    case SeriesLineFault::fieldCount:
        return at + std::to_string(fault.fields) + " fields where the header has " +
               std::to_string(fault.headerFields) + ": " + found +
               (fault.fields > fault.headerFields && fault.delimiter == SeriesDelimiter::comma
                    ? "; a figure with a thousands separator goes in quotes (\"4,779.21\")"
                    : "");
    case SeriesLineFault::badValue:
        return at + found + " is not a number" +
               (fault.delimiter == SeriesDelimiter::semicolon
                    ? " with a decimal comma, as a semicolon file writes it (4779,21 or 4.779,21)"
                    : " with a decimal point (4779.21, or \"4,779.21\" in quotes)");
    case SeriesLineFault::tooLarge:
        return at + found + " is too large for pbond's figures (at most 99999999.99999 either way)";
    case SeriesLineFault::notPercentage:
        return at + found + " is not a percentage: a yield or rate is from -20 to 100";
    }
    return {};
}
