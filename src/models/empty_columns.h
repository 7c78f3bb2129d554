#pragma once
// Whether the table is filled where the models look: a column they read in
// which every series is 0 (after l, which fills only the present one) leaves
// the forecast meaningless, however exact its figures.

#include <array>

#include "market/market_table.h"

// For each column 1 to 3: true when a model reads it and all eight of its
// values are 0. Element 0 is unused.
std::array<bool, columnCount + 1> emptyModelColumns(const MarketTable& table);
