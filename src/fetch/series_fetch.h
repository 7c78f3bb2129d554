#pragma once
// pbond fetch: each series downloaded into its file in a series folder,
// merged by date with what the file already holds. A series that fails
// leaves its file as it was and does not stop the others.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "fetch/http_download.h"
#include "fetch/series_merge.h"
#include "fetch/series_sources.h"
#include "market/market_table.h"
#include "common/civil_date.h"

struct FetchRequest {
    std::string folder;
    std::optional<CivilDate> from;                // the first day wanted; else after the file's last
    std::array<bool, seriesCount + 1> wanted{}; // 1 to 8
    UserSources given;                           // --source, over sources.txt
    std::string service{serviceAddress};        // the service's address, {id} in it
    DownloadLimits limits;
};

enum class FetchState : std::uint8_t { fetched, skipped, failed };

struct SeriesFetch {
    int series = 0;
    FetchState state = FetchState::skipped;
    std::string fileName; // in the folder: the one written, or the one that stays
    std::string address;  // as it may be shown (shownAddress)
    std::size_t newDays = 0;
    std::optional<CivilDate> lastDate;
    std::vector<ChangedValue> changed;
    std::string reason; // why it failed or was skipped
};

// Told when a series' download starts and ends, and as it goes.
class FetchProgress : public DownloadProgress {
public:
    virtual void started(int series) = 0;
    virtual void finished() = 0;

protected:
    ~FetchProgress() = default;
};

struct FetchOutcome {
    std::string problem; // the folder or its sources.txt refused: nothing was fetched
    std::vector<SeriesFetch> series;
    std::string sourcesProblem; // the addresses given could not be kept in sources.txt
    bool anyFailed() const;
};

FetchOutcome fetchSeriesFolder(const FetchRequest& request, FetchProgress& progress);
