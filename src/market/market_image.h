#pragma once
// The 198 bytes of pbond.dat as a value: what the command line reads from
// standard input or writes to standard output, and checks a file against.

#include <array>
#include <cstddef>

#include "market/market_table.h"

constexpr std::size_t marketImageBytes = 198;
using MarketImage = std::array<unsigned char, marketImageBytes>;

// The date, then each series' three values, little-endian, as pbond.dat
// holds them.
MarketImage marketTableImage(const MarketTable& table);
// The date and the 24 values from a whole image; the titles stay.
void readMarketTableImage(const MarketImage& image, MarketTable& table);
