#include "series/series_file.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
constexpr std::size_t maxWholeDigits = 12;
// Every series value is below 10^8 (the largest index is in the tens of
// thousands), and a yield or rate is a percentage from -20 to 100.
constexpr std::int64_t maxValueStored = 100000000LL * 100000;
constexpr std::int64_t minPercentStored = -20LL * 100000;
constexpr std::int64_t maxPercentStored = 100LL * 100000;
constexpr std::size_t keptDecimals = 5;

// Eight bytes of a line as one word, the first in the lowest byte.
std::uint64_t eightBytes(const char* bytes)
{
    std::uint64_t word = 0;
    std::memcpy(&word, bytes, sizeof word);
    if constexpr (std::endian::native == std::endian::big) {
        word = __builtin_bswap64(word);
    }
    return word;
}

// Sixteen bytes of a line: which are a quote and which the delimiter, bit
// k for byte k.
struct ByteMarks {
    std::uint32_t quotes;
    std::uint32_t delimiters;
};
constexpr std::size_t markedBytes = 16;

#if defined(__SSE2__)
ByteMarks marksAt(const char* bytes, char delimiter)
{
    const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
    return {static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, _mm_set1_epi8('"')))),
            static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, _mm_set1_epi8(delimiter))))};
}
#else
// Eight bits, one for each byte of `word` that is `byte`.
std::uint32_t bytesEqual(std::uint64_t word, char byte)
{
    constexpr std::uint64_t everyByte = 0x0101010101010101ULL;
    constexpr std::uint64_t lowBits = 0x7F7F7F7F7F7F7F7FULL;
    const std::uint64_t x = word ^ (everyByte * static_cast<unsigned char>(byte));
    const std::uint64_t tops = ~(((x & lowBits) + lowBits) | x | lowBits); // the top bit of each such byte
    // Byte j's bit, at 8j after the shift, moves to 56 + j; no two overlap.
    return static_cast<std::uint32_t>(((tops >> 7) * 0x0102040810204080ULL) >> 56);
}

ByteMarks marksAt(const char* bytes, char delimiter)
{
    const std::uint64_t low = eightBytes(bytes);
    const std::uint64_t high = eightBytes(bytes + 8);
    return {bytesEqual(low, '"') | bytesEqual(high, '"') << 8,
            bytesEqual(low, delimiter) | bytesEqual(high, delimiter) << 8};
}
#endif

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
    const char* at = text.data();
    const char* const end = at + text.size();
    const bool negative = at != end && *at == '-';
    at += negative ? 1 : 0;
    std::int64_t stored = 0; // the digits kept, the whole part and five decimals
    std::size_t whole = 0;
    std::size_t group = 0; // digits since the last group mark
    bool grouped = false;
    for (; at != end; ++at) {
        const auto digit = static_cast<unsigned>(static_cast<unsigned char>(*at)) - '0';
        if (digit <= 9) {
            if (++whole > maxWholeDigits) {
                return false;
            }
            ++group;
            stored = stored * 10 + digit;
        } else if (groupMark != 0 && *at == groupMark) {
            // 4,779 and 12,345,678: one to three digits, then threes.
            if (whole == 0 || (grouped ? group != 3 : group > 3)) {
                return false;
            }
            grouped = true;
            group = 0;
        } else {
            break;
        }
    }
    if (grouped && group != 3) {
        return false;
    }
    const bool point = at != end && *at == decimalMark;
    std::size_t decimals = 0;
    if (point) {
        for (++at; at != end; ++at) {
            const auto digit = static_cast<unsigned>(static_cast<unsigned char>(*at)) - '0';
            if (digit > 9) {
                return false;
            }
            if (++decimals <= keptDecimals) {
                stored = stored * 10 + digit; // past the fifth: cut
            }
        }
    }
    if (at != end || (point ? decimals == 0 : whole == 0)) {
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
        // 147.125 alone may be a thousand and more or, from a semicolon file
        // written with decimal points, a decimal: it is read as thousands
        // only once the file has shown which.
        if (read && !pointsAreThousands_) {
            const auto points = std::count(text.begin(), text.end(), '.');
            if (text.find(',') != text.npos || points > 1) {
                pointsAreThousands_ = true;
            } else if (points == 1) {
                return refuse(SeriesLineFault::pointUnsettled, text);
            }
        }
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
    // Nearly every line has no quote: one pass, sixteen bytes at a time, finds
    // the delimiters and any quote; the date and the value are taken out
    // between the delimiters around them, and the rest only counted.
    const std::size_t wanted = layout_.valueIndex;
    std::size_t delimiters = 0;
    std::size_t dateEnd = line.size();
    std::size_t valueFrom = line.size();
    std::size_t valueEnd = line.size();
    const auto delimiterAt = [&](std::size_t at) {
        if (delimiters == 0) {
            dateEnd = at;
        }
        if (delimiters + 1 == wanted) {
            valueFrom = at + 1;
        } else if (delimiters == wanted) {
            valueEnd = at;
        }
        ++delimiters;
    };
    std::uint32_t quotes = 0;
    const auto scan = [&](ByteMarks marks, std::size_t at) {
        quotes |= marks.quotes;
        if (delimiters > wanted) {
            for (std::uint32_t found = marks.delimiters; found != 0; found &= found - 1) {
                ++delimiters; // past the value: only counted
            }
            return;
        }
        for (std::uint32_t found = marks.delimiters; found != 0; found &= found - 1) {
            delimiterAt(at + static_cast<std::size_t>(std::countr_zero(found)));
        }
    };
    const std::size_t size = line.size();
    std::size_t i = 0;
    for (; i + markedBytes <= size; i += markedBytes) {
        scan(marksAt(line.data() + i, delimiter_), i);
    }
    if (i < size && size >= markedBytes) {
        // The last bytes: the line's last sixteen, those already scanned
        // shifted out.
        const std::size_t seen = markedBytes - (size - i);
        const ByteMarks last = marksAt(line.data() + size - markedBytes, delimiter_);
        scan({last.quotes >> seen, last.delimiters >> seen}, i);
    } else {
        for (; i < size; ++i) {
            quotes |= line[i] == '"' ? 1U : 0U;
            if (line[i] == delimiter_) {
                delimiterAt(i);
            }
        }
    }
    if (quotes == 0) {
        out.date = trimmed(line.substr(0, dateEnd));
        out.value = {};
        if (delimiters >= wanted) {
            out.value.text = trimmed(line.substr(valueFrom, valueEnd - valueFrom));
        }
        out.count = delimiters + 1;
        out.empty = out.date.empty() && line.find_first_not_of(std::string{' ', '\t', delimiter_}) == line.npos;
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
    if (line.empty() || (isBlank(line.front()) && trimmed(line).empty())) {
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
    Row row{static_cast<std::uint32_t>(lineNumber_), 0, false, {}};
    bool waits = false;
    if (!sameMonthDate(fields.date, row.date) && !readDate(fields.date, row, waits)) {
        return false;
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

bool SeriesFileParser::sameMonthDate(std::string_view text, std::int32_t& dayNumber) const
{
    if (!haveMonthText_ || text.size() != 10 || eightBytes(text.data()) != monthText_) {
        return false;
    }
    const auto tens = static_cast<unsigned>(static_cast<unsigned char>(text[8])) - '0';
    const auto ones = static_cast<unsigned>(static_cast<unsigned char>(text[9])) - '0';
    const auto day = static_cast<std::int32_t>(tens * 10 + ones);
    if (tens > 9 || ones > 9 || day < 1 || day > 28) {
        return false;
    }
    dayNumber = lastDayNumber_ + (day - lastCivil_.day);
    return true;
}

bool SeriesFileParser::readDate(std::string_view text, Row& row, bool& waits)
{
    WrittenDate date;
    switch (readWrittenDate(text, date)) {
    case DateTextFault::none:
        break;
    case DateTextFault::notADate:
        return refuse(SeriesLineFault::badDate, text);
    case DateTextFault::noSuchDay:
        refuse(SeriesLineFault::badDate, text);
        fault_.otherText = dateProblem(dateIn(date, date.layout), {}, "");
        return false;
    case DateTextFault::twoDigitYear:
        return refuse(SeriesLineFault::twoDigitYear, text);
    }
    if (layout_.dates == DateLayout::none) {
        layout_.dates = date.layout;
        firstDate_ = shownText(text);
    } else if (date.layout != layout_.dates) {
        refuse(SeriesLineFault::otherDateLayout, text);
        fault_.otherText = firstDate_;
        return false;
    }
    waits = date.layout == DateLayout::slashed && options_.slashOrder == SlashOrder::unknown;
    if (waits) {
        // Kept as written until the file settles the order.
        row.date = date.year * 10000 + date.first * 100 + date.second;
        if (date.first > 12 || date.second > 12) {
            // A number above 12 can only be a day: it settles the whole file.
            const bool dayFirst = date.first > 12;
            Evidence& mine = dayFirst ? dayFirst_ : monthFirst_;
            const Evidence& other = dayFirst ? monthFirst_ : dayFirst_;
            if (other.line != 0) {
                refuse(SeriesLineFault::slashBothWays, text);
                fault_.otherLine = other.line;
                fault_.otherText = other.text;
                fault_.dayFirst = dayFirst;
                return false;
            }
            if (mine.line == 0) {
                mine = {lineNumber_, shownText(text)};
            }
        }
    } else if (date.layout == DateLayout::slashed) {
        // The order the user gave.
        const DateLayout settled = settledLayout(options_.slashOrder);
        const DateReading reading = dateIn(date, settled);
        if (!reading.ok()) {
            refuse(SeriesLineFault::badDate, text);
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
    if (date.layout == DateLayout::dashed) {
        monthText_ = eightBytes(text.data());
        haveMonthText_ = true;
    }
    return true;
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
    case SeriesLineFault::pointUnsettled:
        return at + "is " + found +
               " a thousand and more or a decimal? No value above it shows the file's decimal comma; write the "
               "decimal comma, or give the file commas between fields";
    case SeriesLineFault::tooLarge:
        return at + found + " is too large for pbond's figures (at most 99999999.99999 either way)";
    case SeriesLineFault::notPercentage:
        return at + found + " is not a percentage: a yield or rate is from -20 to 100";
    }
    return {};
}
