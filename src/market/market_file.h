#pragma once
// pbond.dat: the market table as 198 little-endian bytes.

#include "console/file_channel.h"
#include "market/market_table.h"

constexpr std::size_t marketFileBytes = 198;
inline constexpr const char* marketFileName = "pbond.dat";

// How a load went: the file read (as far as it goes), not there, or there
// but not readable (permissions, not a regular file, a read error), which a
// save must not overwrite unasked.
enum class TableRead { loaded, missing, unreadable };

// The table from pbond.dat, or from another path (the command line's
// --table). The table keeps what it had where the file gives nothing.
TableRead readMarketTable(FileChannel& channel, MarketTable& table, const char* path = marketFileName);
// readMarketTable, true when the file could be opened.
bool loadMarketTable(FileChannel& channel, MarketTable& table, const char* path = marketFileName);
// Why the last read failed, in the channel's words.
TextLine readFailureReason(const FileChannel& channel);
// True when pbond.dat (or `path`) now holds the table; the channel's
// lastSave says whether a late flush failed, so it may not be on disk yet.
// Otherwise the old file is as it was, and the channel's saveError says why.
bool saveMarketTable(FileChannel& channel, const MarketTable& table, const char* path = marketFileName);
// Why the last save failed (or may not be on disk), in the channel's words.
TextLine saveFailureReason(const FileChannel& channel);
