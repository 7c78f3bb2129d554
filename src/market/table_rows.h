#pragma once
// The market table as text rows, as the editor and the results screen show
// it (and `pbond table` prints it): the as-of date's three lines, the header
// and one line per series.

#include <array>
#include <cstddef>

#include "common/text_line.h"
#include "market/market_table.h"

// "Title", then each column's heading flush right above its figures, which
// end in columns 40, 59 and 78.
TextLine tableHeaderRow();
// The series' title, then its three figures, 19 characters each.
TextLine tableSeriesRow(const MarketTable& table, std::size_t series);

// Rows 4 to 15 of the editor: "day", "month" and "year" with their whole
// numbers, the header, and the eight series.
constexpr std::size_t editorTableRowCount = 3 + 1 + seriesCount;
std::array<TextLine, editorTableRowCount> editorTableRows(const MarketTable& table);
