// pbond_ptybench: runs the real pbond in a pseudo-terminal through a fixed
// scenario, several times, and reports per step the time from key to settled
// screen, the bytes written, and how far those bytes are from the fewest an
// xterm needs for the cells that changed. Writes the results as JSON.
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "bench_report.h"
#include "machine.h"
#include "peer_compare.h"
#include "results.h"
#include "scenario_run.h"
#include "shared_counts.h"

namespace {

using namespace bench;

struct Options {
    ScenarioPaths paths{
        PBOND_BENCH_PBOND,    PBOND_BENCH_PBOND_COUNTING, PBOND_BENCH_DATA_DIR, PBOND_BENCH_EXAMPLES_DIR, {},
        PBOND_BENCH_KEY_FLOOR};
    std::string jsonPath = "bench.json";
    std::string markdownPath;
    int runs = 15;
    bool smoke = false;
    bool trace = false; // print every step's bytes of the first run
    int peerRounds = 5; // runs of the menu beside whiptail's and dialog's; 0 for none
};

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
        std::string rounds;
        if (a == "--smoke") {
            options.smoke = true;
            options.runs = 1;
            options.peerRounds = 0;
        } else if (a == "--no-peers") {
            options.peerRounds = 0;
        } else if (a == "--peer-rounds" && value(rounds)) {
            options.peerRounds = std::max(0, std::atoi(rounds.c_str()));
        } else if (a == "--quiet") {
            options.paths.pbondOption = "--quiet";
        } else if (a == "--keyboard-protocol") {
            options.paths.keyboardProtocol = true;
        } else if (a == "--trace") {
            options.trace = true;
        } else if (a == "--runs" && value(runs)) {
            options.runs = std::max(1, std::atoi(runs.c_str()));
        } else if (a == "--out" && value(options.jsonPath)) {
        } else if (a == "--markdown" && value(options.markdownPath)) {
        } else if (a == "--pbond" && value(options.paths.pbond)) {
        } else if (a == "--pbond-counting" && value(options.paths.pbondCounting)) {
        } else if (a == "--data" && value(options.paths.dataDirectory)) {
        } else if (a == "--examples" && value(options.paths.examplesDirectory)) {
        } else {
            std::cerr << "usage: pbond_ptybench [--runs N] [--smoke] [--trace] [--quiet] [--keyboard-protocol] [--out "
                         "FILE.json] [--markdown "
                         "FILE.md]\n"
                         "                      [--peer-rounds N | --no-peers]\n"
                         "                      [--pbond PATH] [--pbond-counting PATH] [--data DIR] [--examples DIR]\n";
            return false;
        }
    }
    return true;
}

// The timed runs, then one run of the counting build when there is one.
Results runAll(const Options& options)
{
    Results results;
    for (int run = 0; run < options.runs; ++run) {
        ++results.runs;
        if (!runScenario(options.paths, results, nullptr, options.trace && run == 0)) {
            ++results.failedRuns;
        }
    }
    const std::string& counting = options.paths.pbondCounting;
    if (!counting.empty() && ::access(counting.c_str(), X_OK) == 0) {
        SharedCounts counts;
        if (!runScenario(options.paths, results, &counts, false)) {
            results.problems.push_back("the counting run failed");
        }
    } else {
        results.problems.push_back("no counting build: allocations not checked");
    }
    // The menu move beside whiptail's and dialog's, 20 keys a run.
    if (options.peerRounds > 0) {
        results.peers = comparePeers(options.paths, options.peerRounds, 20);
    }
    return results;
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!parseOptions(argc, argv, options)) {
        return 2;
    }
    const Results results = runAll(options);
    const Machine machine = thisMachine();
    writeConsoleReport(results, machine, std::cout);
    std::ofstream json(options.jsonPath);
    writeJson(results, machine, json);
    std::cout << "results written to " << options.jsonPath << "\n";
    if (!options.markdownPath.empty()) {
        std::ofstream md(options.markdownPath);
        writeMarkdownTable(results, md);
    }
    // Missed targets are findings, not failures; a scenario that cannot run is.
    return results.failedRuns == 0 ? 0 : 1;
}
