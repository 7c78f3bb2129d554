#pragma once
// pbond.dat: the market table as 198 little-endian bytes.

#include "console/file_channel.h"
#include "market/market_table.h"

constexpr std::size_t marketFileBytes = 198;
inline constexpr const char* marketFileName = "pbond.dat";

void loadMarketTable(FileChannel& channel, MarketTable& table);
// True when pbond.dat now holds the table. Otherwise the old file is as it
// was, and the channel's saveError says why.
bool saveMarketTable(FileChannel& channel, const MarketTable& table);
