#pragma once
// pbond.dat: the market table as 198 little-endian bytes.

#include "console/file_channel.h"
#include "market/market_table.h"

constexpr std::size_t marketFileBytes = 198;
inline constexpr const char* marketFileName = "pbond.dat";

// The table from pbond.dat, or from another path (the command line's
// --table). False when the file could not be opened: the table is as it was.
bool loadMarketTable(FileChannel& channel, MarketTable& table, const char* path = marketFileName);
// True when pbond.dat (or `path`) now holds the table. Otherwise the old file
// is as it was, and the channel's saveError says why.
bool saveMarketTable(FileChannel& channel, const MarketTable& table, const char* path = marketFileName);
// Why the last save failed, in the channel's words, or the error's number.
TextLine saveFailureReason(const FileChannel& channel);
