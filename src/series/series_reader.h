#pragma once
// Reading the eight series files of a folder into a SeriesSet.

#include <string>

#include "console/file_channel.h"
#include "series/series_table.h"

// A series file larger than this is refused unread: daily figures for
// centuries take a few megabytes.
inline constexpr long long maxSeriesFileBytes = 64LL * 1024 * 1024;

// Reads every series from its file in the folder. Returns the refusal, empty
// when all eight were read: the folder or a file that cannot be read, a
// series with no file or with two, or a file's first faulty line.
std::string readSeriesFolder(FileChannel& files, const std::string& folder, SeriesSet& set);
