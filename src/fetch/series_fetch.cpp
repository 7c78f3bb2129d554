/*
 * Brings a folder of series files up to date from their sources. fetchSeriesFolder first prepares
 * the folder, finds the files in it and reads the stored addresses; a problem in any of these ends
 * the run before a download. fetchOne then takes each wanted series in turn: it reads the file,
 * downloads, parses, and leaves merging and writing to saveMerged. A failure there is recorded in
 * that series' SeriesFetch, and the loop goes on to the next. keepSources comes last because it
 * goes by the states the loop left.
 */
#include "fetch/series_fetch.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <span>
#include <vector>

#include "common/date_text.h"
#include "files/atomic_replace.h"
#include "files/buffered_reader.h"
#include "console/file_channel.h"
#include "files/system_error.h"
#include "series/series_file.h"
#include "series/series_reader.h"

namespace {

std::string inFolder(const std::string& folder, std::string_view name)
{
    return folder + "/" + std::string(name);
}

// A whole file of at most `limit` bytes. False with the reason.
bool readWholeFile(const std::string& path, std::uint64_t limit, std::string& text, std::string& problem)
{
    BufferedReader reader;
    if (const int error = openReader(reader, path.c_str()); error != 0) {
        problem = systemErrorText(error);
        return false;
    }
    // The size is checked here to refuse a large file before reading it, and again in the loop
    // because the file may grow meanwhile.
    bool read = reader.openedBytes <= limit;
    if (!read) {
        problem = std::to_string(reader.openedBytes) + " bytes, more than a series file can be";
    }
    while (read) {
        int error = 0;
        const std::span<const unsigned char> bytes = pendingBytes(reader, error);
        if (error != 0) {
            problem = "cannot be read: " + systemErrorText(error);
            read = false;
        }
        // No bytes and no error is taken as the end of the file; after an error, read is already
        // false and the loop ends either way.
        if (bytes.empty()) {
            break;
        }
        text.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        takeBytes(reader, bytes.size());
        if (text.size() > limit) {
            problem = "more than " + std::to_string(limit) + " bytes, more than a series file can be";
            read = false;
        }
    }
    // The size refusal, a read error and the normal end all come through here, so a reader that
    // was opened is closed once.
    closeReader(reader);
    return read;
}

// Replaces the file whole; empty, or why it could not be (it is then as it
// was).
std::string replaceWhole(const std::string& path, std::string_view text, mode_t newMode = 0666)
{
    const ReplaceOutcome done = replaceFile(
        path.c_str(), std::span(reinterpret_cast<const unsigned char*>(text.data()), text.size()), newMode);
    // notDurable counts as success: the caller gets the same empty text as for replaced.
    switch (done.result) {
    case ReplaceResult::replaced:
    case ReplaceResult::notDurable:
        return {};
    case ReplaceResult::unchanged:
        return systemErrorText(done.error) + " (it stays as it was)";
    case ReplaceResult::damaged:
        return systemErrorText(done.error) + ", and the file could not be put back: it holds " +
               std::to_string(done.fileBytes) + " bytes, partly new";
    }
    return {};
}

bool exists(const std::string& path)
{
    struct stat st {};
    return stat(path.c_str(), &st) == 0;
}

// sources.txt is a few lines: a file far larger is something else.
constexpr std::uint64_t sourcesByteLimit = 64 * 1024;

// Tells a web page from data, by the declared type or by the body. The type is lowercased and
// searched for a substring, so that "Text/HTML; charset=utf-8" matches too. Failing that, a body
// whose first byte after blanks and a UTF-8 byte order mark is '<' counts as a page, whatever type
// the server gave.
bool isHtml(const Download& download)
{
    std::string type = download.contentType;
    std::transform(type.begin(), type.end(), type.begin(), [](char c) { return static_cast<char>(std::tolower(c)); });
    if (type.find("html") != std::string::npos) {
        return true;
    }
    const std::size_t first = download.body.find_first_not_of(" \t\r\n\xEF\xBB\xBF");
    return first != std::string::npos && download.body[first] == '<';
}

void failWith(SeriesFetch& fetch, std::string reason)
{
    fetch.state = FetchState::failed;
    fetch.reason = std::move(reason);
}

// What came merged into what the file held, and the file written where it
// is new or gained a day.
void saveMerged(const std::string& folder, const std::vector<Observation>& kept, const std::vector<Observation>& came,
                bool hadFile, SeriesFetch& fetch)
{
    const int s = fetch.series;
    const std::size_t index = static_cast<std::size_t>(s);
    SeriesMerge merge = mergeObservations(kept, came);
    fetch.state = FetchState::fetched;
    fetch.newDays = merge.newDays;
    fetch.changed = std::move(merge.changed);
    if (!merge.observations.empty()) {
        fetch.lastDate = dateOfDayNumber(merge.observations.back().dayNumber);
    }
    // Only newDays decides: entries in merge.changed are passed on through fetch.changed but do
    // not cause a write by themselves.
    if (hadFile && merge.newDays == 0) {
        return; // nothing to write
    }
    const std::string identifier = seriesIdentifier(s);
    const std::string text = seriesFileText(identifier.empty() ? seriesKeys[index] : identifier, merge.observations);
    const std::string path = inFolder(folder, fetch.fileName);
    // Turns the fetched state set above into failed, which also keeps keepSources from storing
    // this address. newDays goes back to 0 because the write did not succeed.
    if (const std::string reason = replaceWhole(path, text); !reason.empty()) {
        failWith(fetch, path + " not written: " + reason);
        fetch.newDays = 0;
    }
}

// Whatever can be ruled out locally (two files, no source, a file that does not read) is ruled out
// before the download. Each early return sets state and reason, and none of them touches the
// series' file.
void fetchOne(const FetchRequest& request, const UserSources& stored, const SeriesFolderFiles& folderFiles,
              FileChannel& files, SeriesFetch& fetch, FetchProgress& progress)
{
    const int s = fetch.series;
    const std::size_t index = static_cast<std::size_t>(s);
    // The file the series reader would read: by its name, or by series.txt.
    const std::vector<std::string>& candidates = folderFiles.candidates[index];
    if (candidates.size() > 1) {
        failWith(fetch, "both " + candidates[0] + " and " + candidates[1] + " in " + request.folder +
                            " hold it; keep one");
        return;
    }
    const bool hadFile = !candidates.empty();
    const std::string own = std::string(seriesNames[index].ownName) + ".csv";
    fetch.fileName = hadFile ? candidates[0] : own;
    // An address given for this run wins over the stored one; with neither, the service is asked.
    std::string url = !request.given[index].empty() ? request.given[index] : stored[index];
    const bool service = url.empty();
    // Skipped is not a failure: anyFailed does not count it.
    if (service && seriesIdentifier(s).empty()) {
        fetch.state = FetchState::skipped;
        fetch.reason = hadFile ? "no source; " + fetch.fileName + " stays as it is"
                               : "no source; give --source " + std::string(seriesKeys[index]) +
                                     "=URL or put your own " + own + " here";
        return;
    }
    std::vector<Observation> kept;
    if (hadFile) {
        const std::string path = inFolder(request.folder, fetch.fileName);
        SeriesFileRead read = readSeriesFile(files, path, {s, folderFiles.order});
        // Stopping here matters: going on with kept empty would replace the file by one without
        // its earlier days.
        if (!read.problem.empty()) {
            failWith(fetch, path + ": " + read.problem + " (it was left as it is)");
            return;
        }
        kept = std::move(read.observations);
    }
    // The file's last day is asked for again: the source then shows it still
    // agrees, and a source that has nothing newer still answers with a row.
    std::optional<CivilDate> start = request.from;
    if (!start.has_value() && !kept.empty()) {
        start = dateOfDayNumber(kept.back().dayNumber);
    }
    // Only the service's address is built from start. A given or stored URL is fetched as it
    // stands, so its rows may reach further back.
    if (service) {
        url = serviceAddressFor(request.service, s, start);
    }
    // The result carries the shown form, since the address itself may hold a secret.
    fetch.address = shownAddress(url);

    progress.started(s);
    const Download got = download(url, request.limits, &progress);
    // Called before the fault is looked at, so started is matched by finished for a failed
    // download too.
    progress.finished();
    if (got.fault != DownloadFault::none) {
        failWith(fetch, got.reason);
        return;
    }
    // Comes before parsing, so that a page sent in place of data gets a reason about the address
    // instead of a fault in some line.
    if (isHtml(got)) {
        failWith(fetch, "a page of HTML came, not a CSV file: check the address");
        return;
    }
    SeriesParse parse = parseSeriesLines(got.body, {s, SlashOrder::unknown});
    if (parse.fault.kind != SeriesLineFault::none) {
        failWith(fetch, "what came is not a series file: " + describeSeriesFault(parse.fault));
        return;
    }
    // Whatever the source, nothing before the start asked for is taken.
    if (request.from.has_value()) {
        // The bound is request.from, not start: without a from, rows older than the file's last
        // day stay in and go to the merge.
        const std::int32_t first = dayNumberOf(*request.from);
        std::erase_if(parse.observations, [first](const Observation& o) { return o.dayNumber < first; });
    }
    // An answer without rows fails only when the file gave none either; with kept days it goes on
    // to the merge.
    if (parse.observations.empty() && kept.empty()) {
        failWith(fetch, "what came holds no observations");
        return;
    }
    saveMerged(request.folder, kept, parse.observations, hadFile, fetch);
}

// The addresses given on the command line that worked are kept in
// sources.txt for the next run. An address holding a secret makes the file
// readable by its owner alone.
std::string keepSources(const FetchRequest& request, const FetchOutcome& outcome, const UserSources& stored,
                        std::string text)
{
    bool changed = false;
    bool secret = false;
    for (const SeriesFetch& fetch : outcome.series) {
        const std::string& url = request.given[static_cast<std::size_t>(fetch.series)];
        if (url.empty() || fetch.state != FetchState::fetched) {
            continue;
        }
        // Noted even for an address that is already stored, because the mode below covers the
        // whole file and not just the lines changed now.
        secret = secret || shownAddress(url) != url;
        if (url != stored[static_cast<std::size_t>(fetch.series)]) {
            // Each change builds on the text left by the one before, so several new addresses go
            // out in one write.
            text = sourcesTextWith(text, fetch.series, url);
            changed = true;
        }
    }
    if (!changed) {
        return {};
    }
    const std::string path = inFolder(request.folder, sourcesFileName);
    if (const std::string reason = replaceWhole(path, text, secret ? 0600 : 0666); !reason.empty()) {
        return path + " not written: " + reason;
    }
    // Sets the mode outright, whatever the file had before, as when sources.txt already existed as
    // 0644. If this fails, the addresses are already saved.
    if (secret && chmod(path.c_str(), S_IRUSR | S_IWUSR) != 0) {
        return path + " holds a secret and could not be made private: " + systemErrorText(errno);
    }
    return {};
}

} // namespace

bool FetchOutcome::anyFailed() const
{
    return !problem.empty() || !sourcesProblem.empty() ||
           std::any_of(series.begin(), series.end(), [](const SeriesFetch& s) { return s.state == FetchState::failed; });
}

FetchOutcome fetchSeriesFolder(const FetchRequest& request, FetchProgress& progress)
{
    FetchOutcome outcome;
    struct stat st {};
    if (stat(request.folder.c_str(), &st) != 0) {
        // Only a missing folder is created, and only its last level: with the parent missing too,
        // mkdir fails and its error is reported.
        if (errno != ENOENT || mkdir(request.folder.c_str(), 0777) != 0) {
            outcome.problem = request.folder + ": " + systemErrorText(errno);
            return outcome;
        }
    } else if (!S_ISDIR(st.st_mode)) {
        outcome.problem = request.folder + ": not a folder";
        return outcome;
    }
    // The channel reports through this pointer, so status is declared first and outlives files.
    std::uint8_t status = 0;
    FileChannel files;
    files.errorStatus = &status;
    const SeriesFolderFiles folderFiles = findSeriesFiles(files, request.folder);
    if (!folderFiles.problems.empty()) {
        outcome.problem = joinedProblems(folderFiles.problems);
        return outcome;
    }
    UserSources stored;
    std::string sourcesText;
    const std::string sourcesPath = inFolder(request.folder, sourcesFileName);
    // sources.txt is optional: without it, stored and sourcesText stay empty, and keepSources
    // starts from an empty text.
    if (exists(sourcesPath)) {
        std::string problem;
        if (!readWholeFile(sourcesPath, sourcesByteLimit, sourcesText, problem)) {
            outcome.problem = sourcesPath + ": " + problem;
            return outcome;
        }
        SourcesProblem bad;
        // One bad line ends the run instead of being passed over. It is quoted through
        // shownAddress because it may contain a secret.
        if (!readSourcesText(sourcesText, stored, bad)) {
            outcome.problem = sourcesPath + ": line " + std::to_string(bad.line) + ": \"" + shownAddress(bad.text) +
                              "\" is not NAME = URL, with a series' name and an address starting http:// or "
                              "https://";
            return outcome;
        }
    }
    // Series are numbered from 1, and the number is used directly as the index into wanted, given
    // and stored.
    for (int s = 1; s <= seriesCount; ++s) {
        if (!request.wanted[static_cast<std::size_t>(s)]) {
            continue;
        }
        SeriesFetch fetch;
        fetch.series = s;
        fetchOne(request, stored, folderFiles, files, fetch, progress);
        outcome.series.push_back(std::move(fetch));
    }
    // Gets the text as it was read, to edit and write back. A problem here leaves the series files
    // already written in place, but makes anyFailed true.
    outcome.sourcesProblem = keepSources(request, outcome, stored, sourcesText);
    return outcome;
}
