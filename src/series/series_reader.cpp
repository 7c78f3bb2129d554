/*
 * Turns a folder of series files into observations, and those into a market table for one date.
 * readSeriesTable calls readSeriesFolder, which gets its plan of files from findSeriesFiles and
 * passes the single candidate of each series to readSeriesFile. The map and the series files both
 * go through feedLines on the one shared FileChannel, so each file is closed before the next is
 * opened. Faults travel as text, where an empty problem means success; the folder's are gathered,
 * so one bad file does not hide another.
 */
#include "series/series_reader.h"

#include "common/text_line.h"
#include "console/line_reader.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>

namespace {

// Folds the letters A to Z alone; other bytes, accented letters among them, pass through unchanged
// whatever the locale.
std::string lowered(std::string_view text)
{
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return out;
}

// Hands each line of the open file to `take` where the shared line reader's
// block holds it; only a line that runs over the end of a block is copied.
// `take` returns false to stop. Returns the problem, empty at the end of
// the file.
template <typename TakeLine> std::string feedLines(FileChannel& files, TakeLine takeLine)
{
    // A carriage return alone ends a line too (files of the old Macs and of
    // some spreadsheets), not only the line feed; the one before a line feed
    // is the parser's to drop. A block without one, as nearly every block
    // is, hands its lines over as they are.
    const auto splitAtReturns = [&takeLine](std::string_view line) {
        // A return in last place is left on the line, since it may belong to a line feed already
        // cut off: "a\rb\r" gives "a", then "b\r".
        for (std::size_t cr = line.find('\r'); cr != std::string_view::npos && cr + 1 < line.size();
             cr = line.find('\r')) {
            if (!takeLine(line.substr(0, cr))) {
                return false;
            }
            line.remove_prefix(cr + 1);
        }
        return takeLine(line);
    };
    LineReader reader{static_cast<std::uint64_t>(maxSeriesFileBytes)};
    // The start of a line whose line feed has not been met yet. It can grow over several blocks,
    // and a file with no line feed at all gathers here whole.
    std::string carried;
    for (;;) {
        const LinePiece block = peekBlock(files, reader);
        switch (block.stop) {
        case LineStop::more:
        case LineStop::lineFeed:
            break;
        case LineStop::endOfFile:
            // A last line without a line feed is handed over here. Whether it was taken makes no
            // difference, as nothing follows it.
            if (!carried.empty()) {
                splitAtReturns(std::string_view(carried));
            }
            return {};
        case LineStop::tooLarge:
            return std::to_string(files.reader.openedBytes) + " bytes, more than a series file can be (" +
                   std::to_string(maxSeriesFileBytes) + ")";
        case LineStop::failed:
            return "cannot be read: " + systemErrorText(files.readError);
        }
        const std::string_view bytes = block.bytes;
        // One search of the block decides whether its lines need the slower split at returns.
        const bool returns = std::memchr(bytes.data(), '\r', bytes.size()) != nullptr;
        std::size_t from = 0;
        // With the block "a\nb\nc", the feeds at 1 and 3 give "a" and "b", and from ends at 4,
        // leaving "c" as the tail to carry.
        while (const void* feed = std::memchr(bytes.data() + from, '\n', bytes.size() - from)) {
            const auto end = static_cast<std::size_t>(static_cast<const char*>(feed) - bytes.data());
            const std::string_view line = bytes.substr(from, end - from);
            from = end + 1;
            bool taken = false;
            // This line began in an earlier block. It is always split at returns, because the flag
            // above speaks for the present block only.
            if (!carried.empty()) {
                carried.append(line);
                taken = splitAtReturns(std::string_view(carried));
                carried.clear();
            } else {
                taken = returns ? splitAtReturns(line) : takeLine(line);
            }
            if (!taken) {
                // Only the bytes up to and including the refused line are consumed. The empty text
                // returned is the same as at the end of the file, so a caller whose take can
                // refuse must find out the reason from its own state.
                skipBytes(files, reader, from);
                return {};
            }
        }
        // The tail is copied before the block is given up, since the view points into the reader's
        // bytes. It is empty when the block ended on a line feed.
        carried.append(bytes.substr(from));
        skipBytes(files, reader, bytes.size());
    }
}

// Every name a series goes by, lower case.
std::vector<std::string> namesOf(int series)
{
    const SeriesNames& names = seriesNames[static_cast<std::size_t>(series)];
    std::vector<std::string> out{lowered(names.ownName)};
    // The identifier and the symbols may be null, the own name may not. Names that differ only in
    // case are kept once.
    for (const char* name : {names.identifier, names.symbols[0], names.symbols[1]}) {
        if (name != nullptr && std::find(out.begin(), out.end(), lowered(name)) == out.end()) {
            out.push_back(lowered(name));
        }
    }
    return out;
}

// "bond30.csv or DGS30.csv", the names a series' file may have.
std::string fileNamesOf(int series)
{
    const SeriesNames& names = seriesNames[static_cast<std::size_t>(series)];
    std::vector<std::string> all;
    for (const char* name : {names.ownName, names.identifier, names.symbols[0], names.symbols[1]}) {
        if (name != nullptr && std::none_of(all.begin(), all.end(), [name](const std::string& known) {
                return lowered(known) == lowered(std::string(name) + ".csv");
            })) {
            all.push_back(std::string(name) + ".csv");
        }
    }
    std::string text;
    for (std::size_t k = 0; k < all.size(); ++k) {
        // Three names come out as "a, b or c", two as "a or b", and one stands alone.
        text += (k == 0 ? "" : k + 1 == all.size() ? " or " : ", ") + all[k];
    }
    return text;
}

// The series a folder's file is for by its name (any case; .csv, .txt or
// .tsv), or 0.
int seriesOfFileName(const std::string& name)
{
    // The last dot counts, so "my.sp500.csv" is looked up as "my.sp500" and belongs to no series.
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos) {
        return 0;
    }
    const std::string extension = lowered(std::string_view(name).substr(dot + 1));
    if (extension != "csv" && extension != "txt" && extension != "tsv") {
        return 0;
    }
    return seriesNamed(std::string_view(name).substr(0, dot));
}

// A file found by its name and named again in series.txt stays one candidate; a second entry would
// have readSeriesFolder refuse the series as having two files. The spelling must match exactly,
// case included.
void addCandidate(SeriesFolderFiles& plan, int series, const std::string& name)
{
    std::vector<std::string>& list = plan.candidates[static_cast<std::size_t>(series)];
    if (std::find(list.begin(), list.end(), name) == list.end()) {
        list.push_back(name);
    }
}

// series.txt: "name = file" a line, "date-order = mdy" or "dmy", blank
// lines and # notes.
void readSeriesMap(FileChannel& files, const std::string& folder, SeriesFolderFiles& plan, SlashOrder given)
{
    const std::string path = folder + "/" + seriesMapName;
    openPathForReading(files, path.c_str());
    if (files.fileMode != FileMode::reading) {
        plan.problems.push_back(path + ": cannot be read: " + systemErrorText(files.readError));
        return;
    }
    std::size_t lineNumber = 0;
    const std::string failed = feedLines(files, [&](std::string_view line) {
        // Counted before blank lines and notes are passed over, so the number matches what an
        // editor shows.
        ++lineNumber;
        line = trimmedText(line);
        if (line.empty() || line.front() == '#') {
            return true;
        }
        const std::string at = path + " line " + std::to_string(lineNumber) + ": ";
        // The line is cut at its first equals sign, so a file name may hold others: "sp500 =
        // a=b.csv" names "a=b.csv".
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            plan.problems.push_back(at + "\"" + std::string(line.substr(0, 60)) +
                                    "\" is not name = file; write one series a line, as sp500 = my export.csv");
            // Each path through this function returns true, so a bad line is noted and the lines
            // after it are still read.
            return true;
        }
        const std::string_view name = trimmedText(line.substr(0, equals));
        const std::string_view value = trimmedText(line.substr(equals + 1));
        if (lowered(name) == "date-order") {
            const std::string order = lowered(value);
            if (order == "mdy" || order == "dmy") {
                // An order given by the caller wins over the one in the map; the map's is still
                // checked for its spelling.
                if (given == SlashOrder::unknown) {
                    plan.order = order == "mdy" ? SlashOrder::monthFirst : SlashOrder::dayFirst;
                }
            } else {
                plan.problems.push_back(at + "date-order is mdy or dmy, not \"" + std::string(value.substr(0, 20)) +
                                        "\"");
            }
            return true;
        }
        const int series = seriesNamed(name);
        if (series == 0) {
            plan.problems.push_back(at + "\"" + std::string(name.substr(0, 30)) +
                                    "\" is no series; name one of bond30, bill3m, sp500, prime, yen, cad, nikkei, tsx");
        } else if (value.empty()) {
            plan.problems.push_back(at + "no file named for " + std::string(name));
        } else {
            addCandidate(plan, series, std::string(value));
        }
        return true;
    });
    closeFile(files);
    // As no line stops the feed, a text here can only mean that the file was too large or could
    // not be read.
    if (!failed.empty()) {
        plan.problems.push_back(path + ": " + failed);
    }
}

// Files whose names come close to a series' without being one of them:
// "sp500.xlsx", "^GSPC (1).csv".
std::string nearNames(const SeriesFolderFiles& plan, int series)
{
    std::string found;
    for (const std::string& other : plan.others) {
        const std::string name = lowered(other);
        for (const std::string& stem : namesOf(series)) {
            // Without the caret, "^gspc" also finds a file saved as "GSPC (1).csv".
            const std::string bare = stem.front() == '^' ? stem.substr(1) : stem;
            if (name.find(bare) != std::string::npos) {
                found += (found.empty() ? "" : ", ") + other;
                // One match is enough; going on would list the same file once for each name it
                // contains.
                break;
            }
        }
    }
    return found.empty() ? std::string() : "; found " + found;
}

} // namespace

int seriesNamed(std::string_view name)
{
    const std::string wanted = lowered(name);
    // Series are numbered from 1, which leaves 0 free to mean none. Should two series share a
    // name, the lower number wins.
    for (int s = 1; s <= seriesCount; ++s) {
        const std::vector<std::string> names = namesOf(s);
        if (std::find(names.begin(), names.end(), wanted) != names.end()) {
            return s;
        }
    }
    return 0;
}

SeriesFileRead readSeriesFile(FileChannel& files, const std::string& path, const SeriesReadOptions& options)
{
    SeriesFileRead read;
    openPathForReading(files, path.c_str());
    if (files.fileMode != FileMode::reading) {
        read.problem = "cannot be read: " + systemErrorText(files.readError);
        return read;
    }
    SeriesFileParser parser(options);
    parser.expectBytes(files.reader.openedBytes);
    read.problem = feedLines(files, [&parser](std::string_view line) { return parser.addLine(line); });
    closeFile(files);
    // The parser is asked to finish only when the whole feed went well, so a read error is not
    // overwritten by a fault of the cut-off text. A line the parser refused ends the feed without
    // a text, so this is also where that refusal has to surface.
    if (read.problem.empty() && !parser.finish()) {
        read.problem = describeSeriesFault(parser.fault());
    }
    if (read.problem.empty() && parser.observations().empty()) {
        read.problem = "no day with a value: the file holds a header alone, or only missing days";
    }
    // Observations and layout are filled in only on success; with a problem set, both stay at
    // their defaults.
    if (read.problem.empty()) {
        read.observations = parser.takeObservations();
        read.layout = parser.layout();
    }
    return read;
}

SeriesFolderFiles findSeriesFiles(FileChannel& files, const std::string& folder, SlashOrder order)
{
    SeriesFolderFiles plan;
    plan.order = order;
    // stat follows symbolic links, so a link to a folder is accepted as one.
    struct stat st {};
    if (stat(folder.c_str(), &st) != 0) {
        plan.problems.push_back(folder + ": " + systemErrorText(errno));
        return plan;
    }
    if (!S_ISDIR(st.st_mode)) {
        plan.problems.push_back(folder + ": not a folder");
        return plan;
    }
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) {
        plan.problems.push_back(folder + ": " + systemErrorText(errno));
        return plan;
    }
    bool haveMap = false;
    std::vector<std::string> entries;
    while (const dirent* entry = readdir(dir)) {
        // The name is copied at once, because a later readdir may overwrite the entry.
        const std::string name = entry->d_name;
        if (name != "." && name != "..") {
            entries.push_back(name);
        }
    }
    closedir(dir);
    plan.listed = true;
    // readdir promises no order; sorting keeps the candidates and the messages the same from run
    // to run.
    std::sort(entries.begin(), entries.end());
    for (const std::string& name : entries) {
        if (lowered(name) == seriesMapName) {
            haveMap = true;
        } else if (const int series = seriesOfFileName(name); series != 0) {
            addCandidate(plan, series, name);
        } else {
            plan.others.push_back(name);
        }
    }
    // Read after the listing, so the map adds to the files found by name and does not replace
    // them: sp500.csv in the folder and "sp500 = other.csv" in the map make two candidates.
    if (haveMap) {
        readSeriesMap(files, folder, plan, order);
    }
    return plan;
}

std::vector<std::string> readSeriesFolder(FileChannel& files, const std::string& folder, SeriesSet& set,
                                          SlashOrder order, ImportProgress* progress)
{
    SeriesFolderFiles plan = findSeriesFiles(files, folder, order);
    // Faults in series.txt do not end the work; only a folder that could not be listed does.
    std::vector<std::string> problems = std::move(plan.problems);
    if (!plan.listed) {
        return problems;
    }
    const auto stepped = [progress] {
        for (int k = 0; progress != nullptr && k < columnCount; ++k) {
            progress->stepped();
        }
    };
    for (int s = 1; s <= seriesCount; ++s) {
        // Stepped before any check, so a series that is skipped still moves the progress and the
        // total is the same for every listed folder.
        stepped();
        const std::vector<std::string>& candidates = plan.candidates[static_cast<std::size_t>(s)];
        if (candidates.empty()) {
            problems.push_back(folder + ": no file for " + seriesTitle(s) + " (" + fileNamesOf(s) + ", or name it in " +
                               seriesMapName + ")" + nearNames(plan, s));
            continue;
        }
        if (candidates.size() > 1) {
            problems.push_back(folder + ": both " + candidates[0] + " and " + candidates[1] + " hold " +
                               seriesTitle(s) + "; keep one");
            continue;
        }
        const std::string path = folder + "/" + candidates[0];
        SeriesFileRead read = readSeriesFile(files, path, {s, plan.order});
        if (!read.problem.empty()) {
            problems.push_back(path + ": " + read.problem);
            continue;
        }
        // A series that failed leaves its slots in the set as they were, so the set is complete
        // only when no problems are returned.
        set.fileNames[static_cast<std::size_t>(s)] = candidates[0];
        set.layouts[static_cast<std::size_t>(s)] = std::move(read.layout);
        set.series[static_cast<std::size_t>(s)] = std::move(read.observations);
    }
    return problems;
}

SeriesTableRead readSeriesTable(FileChannel& files, const std::string& folder, CivilDate date, SlashOrder order,
                                ImportProgress* progress)
{
    SeriesTableRead read;
    SeriesSet set;
    read.problems = readSeriesFolder(files, folder, set, order, progress);
    // A single problem stops the table, even one in series.txt while all the series were read.
    if (!read.problems.empty()) {
        return read;
    }
    const TableForDate built = buildTableForDate(set, date);
    // On a gap the built table is only partly filled, so it is dropped and just the reason is
    // passed on.
    if (built.gap.series != 0) {
        read.problems.push_back("no table for " + std::string(isoDateText(date).view()) + ": " +
                                describeSeriesGap(set, built.gap));
        return read;
    }
    read.table = built.table;
    return read;
}

std::string joinedProblems(const std::vector<std::string>& problems)
{
    std::string text;
    for (const std::string& problem : problems) {
        // The break goes between problems, with none after the last; no problems give an empty
        // text.
        text += (text.empty() ? "" : "\n") + problem;
    }
    return text;
}
