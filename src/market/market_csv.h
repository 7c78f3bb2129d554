#pragma once
// The market table as CSV, the way other programs write and read it: a
// header, a line per series (its title and three figures), then
// as_of,DAY,MONTH,YEAR. Pure text: reading and writing the file is the
// caller's. Only the command line uses it, so it may allocate.

#include <cstddef>
#include <string>
#include <string_view>

#include "market/market_table.h"

inline constexpr const char* csvHeader = "title,present,one_month_back,two_months_back";
constexpr std::size_t csvLineCount = seriesCount + 2;

// The CSV of the table with line feeds, a field in double quotes only where
// it needs them. It writes what is stored, even a date or a figure that
// readMarketTableCsv refuses.
std::string marketTableCsv(const MarketTable& table);

struct CsvProblem {
    std::size_t line = 0; // the line it is on, counted from 1
    std::string problem;
};

// The CSV as marketTableCsv writes it or a spreadsheet saves it: a UTF-8
// byte-order mark, CR LF or LF line ends, fields in double quotes with
// doubled quotes inside (RFC 4180), empty lines, lines of any length. The
// titles must be the table's own and the as-of date a calendar date. All or
// nothing: `table` changes only when it returns true.
bool readMarketTableCsv(std::string_view text, MarketTable& table, CsvProblem& problem);
