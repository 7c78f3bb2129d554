#pragma once
// Reading series files: one file into its observations, and a folder's eight
// series, each from the file named for it or the one series.txt names.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "common/civil_date.h"
#include "console/file_channel.h"
#include "reports/import_outcome.h"
#include "series/series_table.h"

// A series file larger than this is refused unread: daily figures for
// centuries take a few megabytes.
inline constexpr long long maxSeriesFileBytes = 64LL * 1024 * 1024;

// The folder's own map from series to files, for names pbond does not know.
inline constexpr const char* seriesMapName = "series.txt";

// The series a name stands for: pbond's own, the service's identifier or a
// market-data symbol, in any case ("bond30", "dgs30", "^GSPC"); 0 for none.
int seriesNamed(std::string_view name);

// The files a folder has for each series, by their names and by the lines of
// series.txt, before any is read.
struct SeriesFolderFiles {
    std::array<std::vector<std::string>, seriesCount + 1> candidates{};
    std::vector<std::string> others; // files of no series, for the hints
    SlashOrder order = SlashOrder::unknown;
    std::vector<std::string> problems; // the folder, or series.txt, refused
    bool listed = false;               // the folder was there and could be listed
};
SeriesFolderFiles findSeriesFiles(FileChannel& files, const std::string& folder,
                                  SlashOrder order = SlashOrder::unknown);

// One series file read: its observations (rising dates) and how it was read,
// or what stops it ("line 4: ...", "cannot be read: ...") with the fix.
struct SeriesFileRead {
    std::vector<Observation> observations;
    SeriesFileLayout layout;
    std::string problem; // empty: read
};
// Reads the file at `path` in one pass over the shared line reader.
SeriesFileRead readSeriesFile(FileChannel& files, const std::string& path, const SeriesReadOptions& options);

// Reads every series of the folder. Returns every problem, each a line
// naming its file (and line) and what to do, empty when all eight were read:
// the folder or a file that cannot be read, a series with no file or with
// two, a line of series.txt. `order` settles the slash dates where the
// user gave one; series.txt may give it too ("date-order = dmy"). The
// progress is told three times for each series, as its file is read.
std::vector<std::string> readSeriesFolder(FileChannel& files, const std::string& folder, SeriesSet& set,
                                          SlashOrder order = SlashOrder::unknown, ImportProgress* progress = nullptr);

// The table for a date from the folder's series (buildTableForDate), all or
// nothing: the folder's problems, or the value that cannot be had.
struct SeriesTableRead {
    MarketTable table{}; // titles set, the date as its as-of date
    std::vector<std::string> problems;
};
SeriesTableRead readSeriesTable(FileChannel& files, const std::string& folder, CivilDate date, SlashOrder order,
                                ImportProgress* progress = nullptr);

// The problems as one text, a line each.
std::string joinedProblems(const std::vector<std::string>& problems);
