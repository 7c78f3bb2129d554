#pragma once
// A series file: a CSV header line, then one observation a line, the date
// YYYY-MM-DD in the first column and the value in the column the header
// names "Close", else the second. Parsed a line at a time from the text alone,
// so whoever reads the file hands the lines over as it finds them.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/date_text.h"
#include "decimal/decimal.h"
#include "market/market_table.h"

struct Observation {
    std::int32_t dayNumber = 0; // dayNumberOf the date
    Decimal value{};
};

// The names a series' file may have: pbond's own, and the identifier the
// common statistics service publishes it under (none for the Toronto index).
struct SeriesFileNames {
    const char* ownName;
    const char* publishedName;
};
inline constexpr std::array<SeriesFileNames, seriesCount + 1> seriesFileNames{{
    {"", nullptr},
    {"bond30.csv", "DGS30.csv"},
    {"bill3m.csv", "DTB3.csv"},
    {"sp500.csv", "SP500.csv"},
    {"prime.csv", "DPRIME.csv"},
    {"yen.csv", "DEXJPUS.csv"},
    {"cad.csv", "DEXCAUS.csv"},
    {"nikkei.csv", "NIKKEI225.csv"},
    {"tsx.csv", nullptr},
}};

enum class SeriesLineFault : std::uint8_t {
    none,
    noHeader,      // the file has no line at all
    noValueColumn, // a header of one column
    badDate,       // the first column is not a date that exists
    notRising,     // the date is not after the line before's
    fieldCount,    // not as many fields as the header (a thousands separator...)
    badValue,      // the value is not a plain decimal number
};

struct SeriesFileFault {
    SeriesLineFault kind = SeriesLineFault::none;
    std::size_t line = 0;         // counted from 1, the header being line 1
    std::string text;             // the field or line found, or for notRising the two dates
    std::size_t fields = 0;       // fieldCount: the line's fields
    std::size_t headerFields = 0; // and the header's
};

// One line of a CSV file split at its commas into `fields` (emptied first,
// so one vector serves every line); a field in double quotes loses them.
void csvFields(std::string_view line, std::vector<std::string_view>& fields);

// A value as a series file gives it: an optional minus, digits with at most
// one point, at most 12 digits before it and at least one digit after it;
// decimals past the fifth are cut.
bool parseSeriesValue(std::string_view text, Decimal& value);

class SeriesFileParser {
public:
    // One line, without its line feed (a carriage return before it, and a
    // byte-order mark before the header, are taken off here). Returns false
    // once the file is refused; later lines are then ignored.
    bool addLine(std::string_view line);
    // After the last line: false when the file had no header.
    bool finish();

    const SeriesFileFault& fault() const { return fault_; }
    const std::vector<Observation>& observations() const { return observations_; }
    std::vector<Observation> takeObservations() { return std::move(observations_); }

private:
    bool refuse(SeriesLineFault kind, std::string_view text);

    std::vector<Observation> observations_;
    std::vector<std::string_view> fields_; // the current line's
    SeriesFileFault fault_;
    std::size_t lineNumber_ = 0;
    std::size_t valueColumn_ = 1;
    std::size_t fieldCount_ = 0;
    bool haveHeader_ = false;
    bool haveDate_ = false;
    std::int32_t lastDay_ = 0;
};

// The whole file's lines at once (the tests', and any text already in memory).
struct SeriesParse {
    std::vector<Observation> observations;
    SeriesFileFault fault;
};
SeriesParse parseSeriesLines(std::string_view text);

// "line 4: \"12,5\" is not a plain number", for a message after the file's name.
std::string describeSeriesFault(const SeriesFileFault& fault);
