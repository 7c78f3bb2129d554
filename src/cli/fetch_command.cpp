// pbond fetch: the series folder filled or brought up to date from the
// network, with progress on a terminal and a line per series at the end.

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <string>

#include "cli/command_table.h"
#include "cli/commands.h"
#include "common/date_text.h"
#include "fetch/series_fetch.h"
#include "series/series_reader.h"

namespace {

// The number is used as an index unchecked, so it must be one of the series the table holds; a
// negative number would become a huge index in the cast.
std::string seriesKey(int series)
{
    return seriesKeys[static_cast<std::size_t>(series)];
}

// Works in whole tenths of decimal units and cuts off instead of rounding. 9999 gives "9999 B",
// 12345 gives 123 tenths and so "12.3 kB", and 10000000 gives 100 tenths and so "10.0 MB".
std::string sizeText(std::uint64_t bytes)
{
    if (bytes < 10000) {
        return std::to_string(bytes) + " B";
    }
    const std::uint64_t tenths = bytes < 10'000'000 ? bytes / 100 : bytes / 100'000;
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + (bytes < 10'000'000 ? " kB" : " MB");
}

// "bond30   [##########          ]  50%  1.2 MB of 2.4 MB", or the bytes
// alone where the size is not known.
std::string progressLine(int series, std::uint64_t received, std::uint64_t total)
{
    std::string key = seriesKey(series);
    // Nine columns for the key keep the bars of successive series aligned; a longer key would be
    // cut to nine.
    key.resize(9, ' ');
    // This also guards the arithmetic below: a total of 0 would divide by zero, and more received
    // than the total would make width - filled wrap around.
    if (total == 0 || received > total) {
        return key + sizeText(received);
    }
    constexpr std::uint64_t width = 30;
    // Whole-number division rounds down, so the bar is full only when everything has arrived. 600
    // of 1200 bytes gives 600 * 30 / 1200 = 15 marks and 50%.
    const std::uint64_t filled = received * width / total;
    const std::uint64_t percent = received * 100 / total;
    std::string percentText = std::to_string(percent) + "%";
    // The percentage is at most 100 here, so its text has at most four characters and the
    // subtraction can't wrap. "5%" gets two blanks, "100%" none.
    percentText.insert(0, 4 - percentText.size(), ' ');
    return key + "[" + std::string(filled, '#') + std::string(width - filled, ' ') + "] " + percentText + "  " +
           sizeText(received) + " of " + sizeText(total);
}

// One line per series on standard error while it downloads, drawn over
// itself at most ten times a second; silent where it is off.
class TerminalProgress final : public FetchProgress {
public:
    TerminalProgress(std::ostream& err, bool on) : err_(err), on_(on) {}

    // Clears the previous series' figures before drawing, so the new line doesn't begin with the
    // old sizes. The calls for one series must come as started, advanced any number of times,
    // finished.
    void started(int series) override
    {
        series_ = series;
        received_ = 0;
        total_ = 0;
        drawn_ = {};
        draw();
    }
    void advanced(std::uint64_t received, std::uint64_t total) override
    {
        received_ = received;
        total_ = total;
        // Only the drawing is held back, not the figures: those stored above are what the next
        // draw shows, even if this call draws nothing. The steady clock keeps a change of the
        // system time from freezing the line.
        if (std::chrono::steady_clock::now() - drawn_ >= std::chrono::milliseconds(100)) {
            draw();
        }
    }
    void finished() override
    {
        // Drawn whatever the time since the last draw, since the last call of advanced may have
        // fallen within the 100 ms. The line feed then leaves this line standing and the next
        // series starts on a fresh one.
        draw();
        if (on_) {
            err_ << '\n' << std::flush;
        }
    }

private:
    void draw()
    {
        if (!on_) {
            return;
        }
        drawn_ = std::chrono::steady_clock::now();
        // \r and the rest of the line cleared: the new text over the old.
        err_ << '\r' << progressLine(series_, received_, total_) << "\x1b[K" << std::flush;
    }

    std::ostream& err_;
    bool on_;
    int series_ = 0;
    std::uint64_t received_ = 0;
    std::uint64_t total_ = 0;
    std::chrono::steady_clock::time_point drawn_{};
};

// A limit that the environment may lower, never raise (the tests' short
// stall and small bound).
template <class Number> void lowerFromEnvironment(const char* name, Number& limit)
{
    const char* text = std::getenv(name);
    if (text == nullptr || *text == '\0') {
        return;
    }
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text, &end, 10);
    // The whole text must be a number from 1 to just below the present limit; otherwise the limit
    // stays. With a limit of 60, "5" sets 5, while "0", "60", "90" and "5s" change nothing. A
    // number too large for strtoull comes back as its maximum and so is ignored too.
    if (*end == '\0' && value >= 1 && value < static_cast<unsigned long long>(limit)) {
        limit = static_cast<Number>(value);
    }
}

std::string dayCount(std::size_t n)
{
    return n == 0 ? "no new days" : std::to_string(n) + (n == 1 ? " new day" : " new days");
}

std::string summaryLine(const SeriesFetch& fetch)
{
    // Padded to nine columns as in progressLine, so the summary lines form a column of keys.
    std::string key = seriesKey(fetch.series);
    key.resize(9, ' ');
    switch (fetch.state) {
    case FetchState::fetched:
        return key + dayCount(fetch.newDays) +
               (fetch.lastDate ? ", last " + std::string(isoDateText(*fetch.lastDate).view()) : std::string()) +
               " (" + fetch.fileName + ")";
    case FetchState::skipped:
        return key + "skipped: " + fetch.reason;
    case FetchState::failed:
        return key + "failed: " + fetch.reason;
    }
    return key;
}

// A date whose value the source now gives otherwise is told, a few of them
// by name.
void tellChanged(const SeriesFetch& fetch, std::ostream& err)
{
    constexpr std::size_t named = 5;
    for (std::size_t k = 0; k < fetch.changed.size() && k < named; ++k) {
        const ChangedValue& c = fetch.changed[k];
        err << "pbond: fetch: " << seriesKey(fetch.series) << ": "
            << isoDateText(dateOfDayNumber(c.dayNumber)).view() << " keeps " << seriesValueText(c.kept)
            << " from " << fetch.fileName << "; the source now gives " << seriesValueText(c.offered) << '\n';
    }
    // With seven changed dates, five are written out above and this line says "and 2 more". The
    // test also keeps the unsigned subtraction from wrapping.
    if (fetch.changed.size() > named) {
        err << "pbond: fetch: " << seriesKey(fetch.series) << ": and " << fetch.changed.size() - named
            << " more dates the source now gives other values for, each kept as the file has it\n";
    }
}

} // namespace

int runFetch(const ParsedOptions& options, CommandIo& io)
{
    const CommandDeclaration* c = findCommand("fetch");
    FetchRequest request;
    // Dereferenced without a check, because value() gives null for an option not given: the
    // command's declaration has to keep --series required.
    request.folder = *options.value("--series");
    if (const std::string* from = options.value("--from")) {
        request.from = readYearMonthDay(*from).date; // the parser has checked it
    }
    if (const std::string* only = options.value("--only")) {
        std::size_t at = 0;
        // The bound is <= so that an empty name after a trailing comma, or an empty text, is
        // looked up too instead of being passed over. For "a,b" the names start at 0 and 2, and
        // the position then becomes 4, past the size of 3, which ends the loop. A name given twice
        // just sets its flag again.
        while (at <= only->size()) {
            const std::size_t comma = std::min(only->find(',', at), only->size());
            const std::string name = only->substr(at, comma - at);
            const int series = seriesNamed(name);
            if (series == 0) {
                return usageError(io.err, c,
                                  "--only: no series \"" + name + "\" (the names: " + seriesKeyList() + ")");
            }
            request.wanted[static_cast<std::size_t>(series)] = true;
            at = comma + 1;
        }
    } else {
        request.wanted.fill(true);
    }
    for (const std::string& given : options.values("--source")) {
        int series = 0;
        std::string url;
        std::string problem;
        if (!readSourceOption(given, series, url, problem)) {
            return usageError(io.err, c, problem);
        }
        // The slot doubles as the mark that this series already has a source. The test against
        // --only needs request.wanted complete, so this loop must stay after the one that fills
        // it.
        std::string& slot = request.given[static_cast<std::size_t>(series)];
        if (!slot.empty()) {
            return usageError(io.err, c, "--source " + seriesKey(series) + " given twice");
        }
        if (!request.wanted[static_cast<std::size_t>(series)]) {
            return usageError(io.err, c, "--source " + seriesKey(series) + " is not among --only");
        }
        slot = url;
    }
    // An empty variable counts as unset and leaves request.service at its default.
    if (const char* service = std::getenv(serviceVariable); service != nullptr && *service != '\0') {
        if (!isWebAddress(service) || std::strstr(service, "{id}") == nullptr) {
            io.err << "pbond: fetch: " << serviceVariable << " \"" << shownAddress(service)
                   << "\" is not an address starting http:// or https:// with {id} in it\n";
            return 1;
        }
        request.service = service;
    }
    // Both limits start from the request's defaults and must be lowered before the request is
    // handed to the fetch.
    lowerFromEnvironment("PBOND_FETCH_STALL_SECONDS", request.limits.stallSeconds);
    lowerFromEnvironment("PBOND_FETCH_MAX_BYTES", request.limits.maxBytes);

    const char* quiet = std::getenv("PBOND_QUIET");
    // Only the exact text "1" in PBOND_QUIET silences the progress; "0" or "yes" does not. The
    // terminal test keeps carriage returns and escape sequences out of a redirected standard
    // error.
    const bool progressOn = !options.has("--quiet") && !(quiet != nullptr && std::strcmp(quiet, "1") == 0) &&
                            isatty(STDERR_FILENO) == 1;
    // The progress line's text is a series key and sizes only, so it goes
    // out raw: its \r and line clearing must reach the terminal as such.
    TerminalProgress progress(io.rawErr != nullptr ? *io.rawErr : io.err, progressOn);
    const FetchOutcome outcome = fetchSeriesFolder(request, progress);
    // A problem of the run as a whole ends it here, before any line per series is written.
    if (!outcome.problem.empty()) {
        io.err << "pbond: fetch: " << outcome.problem << '\n';
        return 1;
    }
    // Complaints go to standard error in a first pass and the summaries to standard output in a
    // second, so the summary lines stay together. A failed series appears in both, with its
    // address only in the first.
    for (const SeriesFetch& fetch : outcome.series) {
        if (fetch.state == FetchState::failed) {
            io.err << "pbond: fetch: " << seriesKey(fetch.series)
                   << (fetch.address.empty() ? std::string() : " (" + fetch.address + ")") << ": " << fetch.reason
                   << '\n';
        }
        tellChanged(fetch, io.err);
    }
    if (!outcome.sourcesProblem.empty()) {
        io.err << "pbond: fetch: " << outcome.sourcesProblem << '\n';
    }
    for (const SeriesFetch& fetch : outcome.series) {
        io.out << summaryLine(fetch) << '\n';
    }
    return outcome.anyFailed() ? 1 : 0;
}
