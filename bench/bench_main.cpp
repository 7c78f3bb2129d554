// pbond_ptybench: runs the real pbond in a pseudo-terminal through a fixed
// scenario, several times, and reports per step the time from key to settled
// screen, the bytes written, and how far those bytes are from the fewest an
// xterm needs for the cells that changed. Writes the results as JSON.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "alloc_counts.h"
#include "fixture.h"
#include "lower_bound.h"
#include "pty_session.h"
#include "scenario.h"

namespace {

using namespace bench;

constexpr double ratioTarget = 1.5;
constexpr std::size_t unchangedBytesTarget = 200;
constexpr double keyMillisecondsTarget = 2.0;
constexpr double startUpMillisecondsTarget = 20.0;
constexpr const char* startUpName = "start-up to the title page";

struct Options {
    std::string pbond = PBOND_BENCH_PBOND;
    std::string pbondCounting = PBOND_BENCH_PBOND_COUNTING;
    std::string dataDirectory = PBOND_BENCH_DATA_DIR;
    std::string examplesDirectory = PBOND_BENCH_EXAMPLES_DIR;
    std::string jsonPath = "bench.json";
    std::string markdownPath;
    int runs = 15;
    bool smoke = false;
    bool trace = false; // print every step's bytes of the first run
};

struct Sample {
    double milliseconds = 0;
    std::size_t bytes = 0;
    int changedCells = 0;
    int lowerBound = 0;
};

struct StepRecord {
    std::string name;
    bool escape = false;
    bool restore = false; // the exit: its bytes restore the terminal
    std::vector<Sample> samples;
    int failures = 0;
    std::optional<std::uint64_t> news; // from the counting run, summed over the step's samples
    std::optional<std::uint64_t> mallocs;
};

struct Results {
    std::vector<StepRecord> steps; // in scenario order
    int runs = 0;
    int failedRuns = 0;
    std::vector<std::string> problems;
    std::optional<std::uint64_t> startUpNews;
    std::optional<std::uint64_t> startUpMallocs;

    StepRecord& record(const std::string& name, bool escape, bool restore = false)
    {
        for (auto& r : steps) {
            if (r.name == name) {
                return r;
            }
        }
        steps.push_back(StepRecord{name, escape, restore, {}, 0, {}, {}});
        return steps.back();
    }
};

template <typename T> double median(std::vector<T> values)
{
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? static_cast<double>(values[n / 2])
                      : (static_cast<double>(values[n / 2 - 1]) + static_cast<double>(values[n / 2])) / 2;
}

template <typename T> double percentile90(std::vector<T> values)
{
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    const std::size_t index = std::min(values.size() - 1, (values.size() * 9 + 9) / 10 - 1);
    return static_cast<double>(values[index]);
}

struct Summary {
    double milliseconds = 0;
    double milliseconds90 = 0;
    double bytes = 0;
    double changedCells = 0;
    double lowerBound = 0;
    double ratio = 0;      // median bytes over median lower bound; 0 where nothing changed
    double worstRatio = 0; // the highest of any sample
    bool bytesOk = true;
    bool bytesTargeted = true;
    bool timeOk = true;
    bool timeTargeted = true;
};

Summary summarise(const StepRecord& r)
{
    Summary s;
    std::vector<double> ms;
    std::vector<std::size_t> bytes;
    std::vector<int> cells, bounds;
    for (const Sample& x : r.samples) {
        ms.push_back(x.milliseconds);
        bytes.push_back(x.bytes);
        cells.push_back(x.changedCells);
        bounds.push_back(x.lowerBound);
        if (x.changedCells > 0 && x.lowerBound > 0) {
            s.worstRatio = std::max(s.worstRatio, static_cast<double>(x.bytes) / x.lowerBound);
            s.bytesOk = s.bytesOk && static_cast<double>(x.bytes) <= ratioTarget * x.lowerBound;
        } else {
            s.bytesOk = s.bytesOk && x.bytes <= unchangedBytesTarget;
        }
    }
    s.milliseconds = median(ms);
    s.milliseconds90 = percentile90(ms);
    s.bytes = median(bytes);
    s.changedCells = median(cells);
    s.lowerBound = median(bounds);
    s.ratio = s.lowerBound > 0 ? s.bytes / s.lowerBound : 0;
    s.bytesTargeted = !r.restore;
    s.bytesOk = s.bytesOk || r.restore;
    s.timeTargeted = !r.escape;
    const double limit = r.name == startUpName ? startUpMillisecondsTarget : keyMillisecondsTarget;
    s.timeOk = !s.timeTargeted || s.milliseconds < limit;
    return s;
}

// The counters of the counting build, in a file both processes map.
class SharedCounts {
public:
    SharedCounts()
    {
        char pattern[] = "/tmp/pbond-alloc-XXXXXX";
        const int fd = ::mkstemp(pattern);
        if (fd < 0) {
            return;
        }
        path_ = pattern;
        if (::ftruncate(fd, sizeof(AllocCounts)) == 0) {
            void* p = ::mmap(nullptr, sizeof(AllocCounts), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
            if (p != MAP_FAILED) {
                counts_ = static_cast<AllocCounts*>(p);
            }
        }
        ::close(fd);
    }
    ~SharedCounts()
    {
        if (counts_ != nullptr) {
            ::munmap(counts_, sizeof(AllocCounts));
        }
        if (!path_.empty()) {
            ::unlink(path_.c_str());
        }
    }
    SharedCounts(const SharedCounts&) = delete;
    SharedCounts& operator=(const SharedCounts&) = delete;

    const std::string& path() const { return path_; }
    bool live() const { return counts_ != nullptr && counts_->magic == allocCountsMagic; }
    std::uint64_t news() const { return counts_->news.load(); }
    std::uint64_t mallocs() const { return counts_->mallocs.load(); }

private:
    std::string path_;
    AllocCounts* counts_ = nullptr;
};

std::string keyBytesFor(PtySession& session, const Step& step)
{
    return step.vtermKey != 0 ? session.model().keyBytes(step.vtermKey) : step.text;
}

Sample sampleOf(const Settled& settled, const Screen& before, const Screen& after)
{
    const ScreenChange change = screenChange(before, after);
    return Sample{settled.milliseconds, settled.bytes, change.changedCells, change.lowerBound};
}

// One run of the scenario. With `counts`, the program is the counting build
// and the allocations of every step are added to the records instead of the
// timings.
std::string number(double v, int places = 3)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", places, v);
    return buffer;
}

void traceStep(const std::string& name, const Settled& settled, const std::string& bytes)
{
    std::cout << "== " << name << ": " << settled.bytes << " bytes, " << number(settled.milliseconds) << " ms\n";
    for (const char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if (u == 27) {
            std::cout << "\\e";
        } else if (u < 32 || u == 127) {
            std::cout << "^" << static_cast<char>(u ^ 64);
        } else {
            std::cout << c;
        }
    }
    std::cout << "\n";
}

bool runScenario(const Options& options, Results& results, SharedCounts* counts, bool trace)
{
    const std::string directory = makeRunDirectory(options.dataDirectory, options.examplesDirectory);
    if (directory.empty()) {
        results.problems.push_back("cannot make a temporary directory");
        return false;
    }
    bool ok = true;
    {
        PtySession session;
        const SettleRules rules;
        const std::string& binary = counts != nullptr ? options.pbondCounting : options.pbond;
        if (!session.start(binary, directory, counts != nullptr ? counts->path() : std::string())) {
            results.problems.push_back("cannot start " + binary);
            removeRunDirectory(directory);
            return false;
        }
        session.keepBytes = trace;
        Screen before = session.screen();
        Settled settled = session.settle(titlePageShown, rules);
        if (trace) {
            traceStep(startUpName, settled, session.lastBytes);
        }
        StepRecord& startUp = results.record(startUpName, false);
        if (!settled.ok) {
            ++startUp.failures;
            results.problems.push_back("the title page did not appear");
            ok = false;
        } else if (counts == nullptr) {
            startUp.samples.push_back(sampleOf(settled, before, session.screen()));
        } else if (counts->live()) {
            results.startUpNews = counts->news();
            results.startUpMallocs = counts->mallocs();
        } else {
            results.problems.push_back("the counting build did not map its counters");
            counts = nullptr;
        }

        for (const Step& step : scenarioSteps()) {
            if (!ok) {
                break;
            }
            StepRecord& record = results.record(step.name, step.escape, !step.check);
            before = session.screen();
            const std::uint64_t news = counts != nullptr ? counts->news() : 0;
            const std::uint64_t mallocs = counts != nullptr ? counts->mallocs() : 0;
            session.send(keyBytesFor(session, step));
            settled = session.settle(step.check, rules);
            if (trace) {
                traceStep(step.name, settled, session.lastBytes);
            }
            if (!settled.ok) {
                ++record.failures;
                results.problems.push_back("step \"" + step.name + "\" did not reach its screen" +
                                           (settled.exited ? " (the program ended)" : ""));
                ok = false;
                break;
            }
            if (counts == nullptr) {
                record.samples.push_back(sampleOf(settled, before, session.screen()));
            } else if (step.check) {
                record.news = record.news.value_or(0) + (counts->news() - news);
                record.mallocs = record.mallocs.value_or(0) + (counts->mallocs() - mallocs);
            }
        }
        const int status = session.finish(std::chrono::milliseconds(3000));
        if (ok && status != 0) {
            results.problems.push_back("pbond ended with status " + std::to_string(status));
            ok = false;
        }
    }
    removeRunDirectory(directory);
    return ok;
}

std::string jsonText(const std::string& s)
{
    std::string out = "\"";
    for (const char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
        }
        out += c;
    }
    return out + "\"";
}

struct Machine {
    std::string cpu = "unknown";
    long cpus = 0;
    std::string kernel;
    std::string compiler = __VERSION__;
};

Machine thisMachine()
{
    Machine m;
    std::ifstream info("/proc/cpuinfo");
    for (std::string line; std::getline(info, line);) {
        if (line.rfind("model name", 0) == 0) {
            m.cpu = line.substr(line.find(':') + 2);
            break;
        }
    }
    m.cpus = ::sysconf(_SC_NPROCESSORS_ONLN);
    utsname u{};
    if (::uname(&u) == 0) {
        m.kernel = std::string(u.sysname) + " " + u.release;
    }
    return m;
}

bool allocationsOk(const Results& results)
{
    return std::all_of(results.steps.begin(), results.steps.end(),
                       [](const StepRecord& r) { return r.news.value_or(0) == 0; });
}

void writeJson(const Options& options, const Results& results, const Machine& machine, std::ostream& out)
{
    out << "{\n  \"machine\": {\"cpu\": " << jsonText(machine.cpu) << ", \"cpus\": " << machine.cpus
        << ", \"kernel\": " << jsonText(machine.kernel) << ", \"compiler\": " << jsonText(machine.compiler)
        << ", \"build\": " << jsonText(PBOND_BENCH_BUILD_TYPE) << "},\n";
    out << "  \"terminal\": {\"TERM\": \"xterm-256color\", \"rows\": 25, \"columns\": 80, \"quiet_ms\": "
        << SettleRules{}.quiet.count() << "},\n";
    out << "  \"runs\": " << results.runs << ",\n  \"failed_runs\": " << results.failedRuns << ",\n";
    out << "  \"targets\": {\"ratio\": " << ratioTarget << ", \"unchanged_bytes\": " << unchangedBytesTarget
        << ", \"key_ms\": " << keyMillisecondsTarget << ", \"start_up_ms\": " << startUpMillisecondsTarget << "},\n";
    out << "  \"allocations_after_start_up\": {\"counted\": " << (results.startUpNews ? "true" : "false")
        << ", \"start_up_new\": " << results.startUpNews.value_or(0)
        << ", \"start_up_malloc\": " << results.startUpMallocs.value_or(0)
        << ", \"ok\": " << (allocationsOk(results) ? "true" : "false") << "},\n";
    out << "  \"steps\": [\n";
    for (std::size_t i = 0; i < results.steps.size(); ++i) {
        const StepRecord& r = results.steps[i];
        const Summary s = summarise(r);
        out << "    {\"name\": " << jsonText(r.name) << ", \"samples\": " << r.samples.size()
            << ", \"failures\": " << r.failures << ", \"escape_delay\": " << (r.escape ? "true" : "false")
            << ", \"median_ms\": " << number(s.milliseconds) << ", \"p90_ms\": " << number(s.milliseconds90)
            << ", \"bytes\": " << number(s.bytes, 1) << ", \"changed_cells\": " << number(s.changedCells, 1)
            << ", \"lower_bound_bytes\": " << number(s.lowerBound, 1) << ", \"ratio\": " << number(s.ratio)
            << ", \"worst_ratio\": " << number(s.worstRatio) << ", \"bytes_ok\": " << (s.bytesOk ? "true" : "false")
            << ", \"time_ok\": " << (s.timeOk ? "true" : "false");
        if (r.news) {
            out << ", \"new_calls\": " << *r.news << ", \"malloc_calls\": " << r.mallocs.value_or(0);
        }
        out << ", \"ms\": [";
        for (std::size_t k = 0; k < r.samples.size(); ++k) {
            out << (k ? ", " : "") << number(r.samples[k].milliseconds);
        }
        out << "]}" << (i + 1 < results.steps.size() ? "," : "") << "\n";
    }
    out << "  ],\n  \"problems\": [";
    for (std::size_t i = 0; i < results.problems.size(); ++i) {
        out << (i ? ", " : "") << jsonText(results.problems[i]);
    }
    out << "]\n}\n";
    (void)options;
}

void writeTable(const Results& results, std::ostream& out, bool markdown)
{
    char line[512];
    if (markdown) {
        out << "| Step | Median ms | p90 ms | Bytes | Cells changed | Lower bound | Ratio | new after start-up |\n"
            << "|---|---:|---:|---:|---:|---:|---:|---:|\n";
    } else {
        std::snprintf(line, sizeof line, "%-38s %5s %8s %8s %7s %6s %6s %6s %5s  %s\n", "step", "n", "med ms", "p90 ms",
                      "bytes", "cells", "bound", "ratio", "new", "targets");
        out << line;
    }
    for (const StepRecord& r : results.steps) {
        const Summary s = summarise(r);
        const std::string ratio = s.lowerBound > 0 ? number(s.ratio, 2) : "-";
        const std::string news = r.news ? std::to_string(*r.news) : std::string("-");
        std::string verdict = !s.bytesTargeted ? "bytes: restore" : s.bytesOk ? "bytes ok" : "BYTES";
        verdict += s.timeTargeted ? (s.timeOk ? ", time ok" : ", TIME") : ", time: Esc delay";
        if (r.news.value_or(0) != 0) {
            verdict += ", ALLOCATES";
        }
        if (markdown) {
            std::snprintf(line, sizeof line, "| %s%s | %s | %s | %.0f | %.0f | %.0f | %s | %s |\n", r.name.c_str(),
                          r.escape ? " (Esc delay)" : "", number(s.milliseconds, 2).c_str(),
                          number(s.milliseconds90, 2).c_str(), s.bytes, s.changedCells, s.lowerBound, ratio.c_str(),
                          news.c_str());
        } else {
            std::snprintf(line, sizeof line, "%-38s %5zu %8s %8s %7.0f %6.0f %6.0f %6s %5s  %s\n", r.name.c_str(),
                          r.samples.size(), number(s.milliseconds).c_str(), number(s.milliseconds90).c_str(), s.bytes,
                          s.changedCells, s.lowerBound, ratio.c_str(), news.c_str(), verdict.c_str());
        }
        out << line;
    }
}

bool parseOptions(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&](std::string& target) {
            if (i + 1 >= argc) {
                return false;
            }
            target = argv[++i];
            return true;
        };
        std::string runs;
        if (a == "--smoke") {
            options.smoke = true;
            options.runs = 1;
        } else if (a == "--trace") {
            options.trace = true;
        } else if (a == "--runs" && value(runs)) {
            options.runs = std::max(1, std::atoi(runs.c_str()));
        } else if (a == "--out" && value(options.jsonPath)) {
        } else if (a == "--markdown" && value(options.markdownPath)) {
        } else if (a == "--pbond" && value(options.pbond)) {
        } else if (a == "--pbond-counting" && value(options.pbondCounting)) {
        } else if (a == "--data" && value(options.dataDirectory)) {
        } else if (a == "--examples" && value(options.examplesDirectory)) {
        } else {
            std::cerr << "usage: pbond_ptybench [--runs N] [--smoke] [--trace] [--out FILE.json] [--markdown FILE.md]\n"
                         "                      [--pbond PATH] [--pbond-counting PATH] [--data DIR] [--examples DIR]\n";
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!parseOptions(argc, argv, options)) {
        return 2;
    }
    Results results;
    for (int run = 0; run < options.runs; ++run) {
        ++results.runs;
        if (!runScenario(options, results, nullptr, options.trace && run == 0)) {
            ++results.failedRuns;
        }
    }
    if (!options.pbondCounting.empty() && ::access(options.pbondCounting.c_str(), X_OK) == 0) {
        SharedCounts counts;
        if (!runScenario(options, results, &counts, false)) {
            results.problems.push_back("the counting run failed");
        }
    } else {
        results.problems.push_back("no counting build: allocations not checked");
    }

    const Machine machine = thisMachine();
    std::cout << "pbond in a pseudo-terminal, xterm-256color 80x25, " << results.runs << " runs\n"
              << machine.cpu << ", " << machine.cpus << " CPUs, " << machine.kernel << "\n\n";
    writeTable(results, std::cout, false);
    std::cout << "\nallocations by operator new after start-up: "
              << (results.startUpNews ? (allocationsOk(results) ? "none" : "SOME (see the new column)") : "not counted")
              << "\n";
    for (const std::string& p : results.problems) {
        std::cout << "problem: " << p << "\n";
    }
    std::ofstream json(options.jsonPath);
    writeJson(options, results, machine, json);
    std::cout << "results written to " << options.jsonPath << "\n";
    if (!options.markdownPath.empty()) {
        std::ofstream md(options.markdownPath);
        writeTable(results, md, true);
    }
    // Missed targets are findings, not failures; a scenario that cannot run is.
    return results.failedRuns == 0 ? 0 : 1;
}
