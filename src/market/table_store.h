#pragma once
// pbond.dat, the market table's one store: the screens and the command line
// load and save it here, and nowhere else. A table file is exactly the 198
// bytes of its image (market/market_image.h); a file of any other size is
// refused whole, so no table is ever made of the first bytes of something
// else, and it is never saved over without the user's say.

#include <cstdint>

#include "console/file_channel.h"
#include "market/market_image.h"
#include "market/market_table.h"

inline constexpr const char* marketFileName = "pbond.dat";

// Why a load took nothing: the file is not there; it is there but cannot be
// read (permissions, a folder, not a regular file, a failed read); or it is
// not 198 bytes. A save must not go over the last two unasked.
enum class TableFault : std::uint8_t { none, missing, unreadable, wrongSize };

struct TableLoad {
    TableFault fault = TableFault::none;
    // unreadable: the system's error (errno, EISDIR for a folder, or
    // files/system_error.h's own for a FIFO, a socket or a device).
    int systemError = 0;
    // wrongSize: the bytes the file had (or, read short, the bytes that came).
    std::uint64_t bytes = 0;

    bool loaded() const { return fault == TableFault::none; }
};

// The table from pbond.dat, or from another path (the command line's
// --table). On any fault the table keeps what it had.
TableLoad loadMarketTable(FileChannel& channel, MarketTable& table, const char* path = marketFileName);
// Why a load took nothing, in a few words for the editor's notice:
// "permission denied", "100 bytes, not 198".
TextLine tableLoadReason(const TableLoad& load);

// True when pbond.dat (or `path`) now holds the table, written whole in one
// write through the file channel's crash-safe replacement; the channel's
// lastSave says whether a late flush failed, so it may not be on disk yet.
// Otherwise the old file is as it was, and the channel's saveError says why.
bool saveMarketTable(FileChannel& channel, const MarketTable& table, const char* path = marketFileName);
// Why the last save failed (or may not be on disk), in the channel's words.
TextLine saveFailureReason(const FileChannel& channel);
