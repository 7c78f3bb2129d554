#pragma once
// A series file as the world writes it: a CSV header line (comma, semicolon
// or tab between the fields, RFC 4180 quotes), then one day a line, the date
// in the first column in any layout whose meaning is certain and the value in
// the column the header names. Parsed a line at a time from the text alone,
// so whoever reads the file hands the lines over as it finds them; what can
// only be settled by the whole file (the slash dates' order, newest first,
// repeats) is settled at its end.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/civil_date.h"
#include "common/date_layouts.h"
#include "common/date_text.h"
#include "decimal/decimal.h"
#include "market/market_table.h"

struct Observation {
    std::int32_t dayNumber = 0; // dayNumberOf the date
    Decimal value{};
};

// The names of a series: pbond's own, the identifier the common statistics
// service publishes it under, and the symbols of the market-data sites. A
// file is named by any of them (any case, .csv, .txt or .tsv after it), and
// a file's value column by the first two.
struct SeriesNames {
    const char* ownName;
    const char* identifier; // null: none
    std::array<const char*, 2> symbols;
};
inline constexpr std::array<SeriesNames, seriesCount + 1> seriesNames{{
    {"", nullptr, {}},
    {"bond30", "DGS30", {}},
    {"bill3m", "DTB3", {}},
    {"sp500", "SP500", {"^GSPC", "GSPC"}},
    {"prime", "DPRIME", {}},
    {"yen", "DEXJPUS", {}},
    {"cad", "DEXCAUS", {}},
    {"nikkei", "NIKKEI225", {"^N225", "N225"}},
    {"tsx", nullptr, {"^GSPTSE", "GSPTSE"}},
}};

enum class SeriesDelimiter : std::uint8_t { comma, semicolon, tab };
// "comma", "semicolon", "tab".
const char* delimiterName(SeriesDelimiter delimiter);

struct SeriesReadOptions {
    int series = 0; // 1 to 8: a column may carry its names; 0: no names
    SlashOrder slashOrder = SlashOrder::unknown;
};

// How the file was read, for the user to check.
struct SeriesFileLayout {
    SeriesDelimiter delimiter = SeriesDelimiter::comma;
    std::string valueColumn; // as the header names it
    std::size_t valueIndex = 0;
    DateLayout dates = DateLayout::none;
    bool newestFirst = false;
    std::size_t missingDays = 0; // lines whose value marks a missing day
};

enum class SeriesLineFault : std::uint8_t {
    none,
    noHeader,        // the file has no line at all
    dataForHeader,   // the first line is a date and a value, not names
    noValueColumn,   // no column of a value's name among several (text: the columns)
    twoValueColumns, // two columns of one value name (text: the columns)
    badQuotes,       // a quote left open, or text after a closing one
    badDate,         // the first column is not a date (otherText: why, where it has a layout's shape)
    twoDigitYear,    // 01/31/24
    otherDateLayout, // a date in another layout than the file's first (otherText: that one's)
    slashBothWays,   // one line's slash date has the day first, another's the month (otherLine)
    slashUnsettled,  // no slash date shows its order (text: the first)
    notInOrder,      // the dates neither rise nor fall throughout (text: the date, otherText: the one before)
    twoValues,       // one date twice with two values (otherLine: the first, otherText: its value)
    fieldCount,      // not as many fields as the header (a thousands separator...)
    badValue,        // the value is not a number in the file's style
    pointUnsettled,  // a semicolon file's 147.125 before any value shows the decimal comma
    tooLarge,        // the value is past what pbond's figures can carry through the models
    notPercentage,   // a yield or rate (the 30-year, the bill, the prime) outside -20 to 100
};

struct SeriesFileFault {
    SeriesLineFault kind = SeriesLineFault::none;
    std::size_t line = 0;         // counted from 1, the header being line 1
    std::string text;             // the field or line found
    std::size_t otherLine = 0;    // the other line of a pair
    std::string otherText;        // the other text of a pair
    std::size_t fields = 0;       // fieldCount: the line's fields
    std::size_t headerFields = 0; // and the header's
    SeriesDelimiter delimiter = SeriesDelimiter::comma;
    bool dayFirst = false; // slashBothWays: this line has the day first
};

// One CSV field: its text within the line, blanks around it and its quotes
// taken off (a doubled quote inside stays doubled), and whether it had them.
struct CsvField {
    std::string_view text;
    bool quoted = false;
};
// Splits a line at the delimiter outside quotes into `fields` (emptied first,
// so one vector serves every line). False for a quote left open or text
// after a closing quote.
bool csvFields(std::string_view line, char delimiter, std::vector<CsvField>& fields);

// A value as a series file writes it: an optional minus, digits, at most 12
// before the decimal mark and at least one after it if it is there; the
// group mark between groups of three digits before it, where `groupMark` is
// not 0. Decimals past the fifth are cut.
bool parseSeriesValue(std::string_view text, Decimal& value, char decimalMark = '.', char groupMark = 0);

// ".", empty, "null", "NaN", "NA", "N/A", "#N/A" or "-", in any case.
bool marksMissingDay(std::string_view text);

class SeriesFileParser {
public:
    explicit SeriesFileParser(SeriesReadOptions options = {}) : options_(options) {}

    // One line, without its line feed (a carriage return before it, and a
    // byte-order mark before the header, are taken off here). Returns false
    // once the file is refused; later lines are then ignored.
    bool addLine(std::string_view line);
    // The file's size, where it is known before its lines: room for its
    // observations is made at once, not grown as they come.
    void expectBytes(std::uint64_t bytes);
    // After the last line: settles the dates; false when the file is refused.
    bool finish();

    const SeriesFileFault& fault() const { return fault_; }
    const SeriesFileLayout& layout() const { return layout_; }
    // Rising dates, after finish.
    const std::vector<Observation>& observations() const { return observations_; }
    std::vector<Observation> takeObservations() { return std::move(observations_); }

private:
    // A line read: its date's day number (a slash date as written,
    // year * 10000 + first * 100 + second, until the file settles its
    // order), and the value unless missing.
    struct Row {
        std::uint32_t line;
        std::int32_t date;
        bool missing;
        Decimal value;
    };
    // What a data line holds for the parser.
    struct LineFields {
        std::string_view date;
        CsvField value;
        std::size_t count = 0;
        bool empty = false; // no field has anything
    };

    bool readHeader(std::string_view line);
    bool splitLine(std::string_view line, LineFields& fields);
    // A YYYY-MM-DD date of the month of the last one read in full, and
    // before its 29th, exists: its day number counts on from that one's.
    bool sameMonthDate(std::string_view text, std::int32_t& dayNumber) const;
    // The line's date into row.date; `waits` for a slash date whose order
    // the file has yet to settle.
    bool readDate(std::string_view text, Row& row, bool& waits);
    bool readValue(std::string_view text, bool quoted, Row& row);
    bool refuse(SeriesLineFault kind, std::string_view text);
    bool refuseRow(SeriesLineFault kind, const Row& row, std::string text);
    bool takeRow(const Row& row);
    bool settleDates();

    // A line whose slash date shows its order: a first number above 12 is a
    // day, and so is a second one.
    struct Evidence {
        std::size_t line = 0; // 0: none yet
        std::string text;
    };

    SeriesReadOptions options_;
    SeriesFileLayout layout_;
    std::vector<Row> rows_; // slash dates waiting for their order
    Row last_{};            // the last row taken
    bool haveLast_ = false;
    int direction_ = 0; // 1 rising, -1 falling, 0 not yet known
    // A date whose day number is known, to count from within its month.
    CivilDate lastCivil_{0, 0, 0};
    std::int32_t lastDayNumber_ = 0;
    // That date's first eight bytes ("2024-01-"), where it was YYYY-MM-DD.
    std::uint64_t monthText_ = 0;
    bool haveMonthText_ = false;
    std::vector<Observation> observations_;
    std::vector<CsvField> fields_; // the current line's
    SeriesFileFault fault_;
    std::size_t lineNumber_ = 0;
    std::size_t fieldCount_ = 0;
    char delimiter_ = ',';
    bool haveHeader_ = false;
    bool finished_ = false;
    // A semicolon file has shown that its points are thousands: a value with
    // the decimal comma, or one with two groups (4.779.210).
    bool pointsAreThousands_ = false;
    std::string firstDate_; // as the first line wrote it
    Evidence dayFirst_;
    Evidence monthFirst_;
};

// The whole file's lines at once (the tests', and any text already in memory).
struct SeriesParse {
    std::vector<Observation> observations;
    SeriesFileLayout layout;
    SeriesFileFault fault;
};
SeriesParse parseSeriesLines(std::string_view text, SeriesReadOptions options = {});

// "line 4: \"12,5\" is not a number ...", with what to do, for a message
// after the file's name.
std::string describeSeriesFault(const SeriesFileFault& fault);
