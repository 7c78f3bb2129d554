#pragma once
// pbond.dat: the market table as 198 little-endian bytes.

#include "console/file_channel.h"
#include "market/market_table.h"

constexpr std::size_t marketFileBytes = 198;

void loadMarketTable(FileChannel& channel, MarketTable& table);
void saveMarketTable(FileChannel& channel, const MarketTable& table);
