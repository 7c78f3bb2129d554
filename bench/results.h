#pragma once
// What the runs of the scenario found, step by step in scenario order: one
// sample of every timed run that reached the step's screen, the failures,
// and from the counting run the allocations; and the problems met on the way.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace bench {

struct Sample {
    double milliseconds = 0;
    std::size_t bytes = 0;
    int changedCells = 0;
    int lowerBound = 0;
    double cpuMicroseconds = -1; // the program's processor time for the step; -1 where not read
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

// A peer's menu move (peer_compare.h), key by key.
struct PeerFigures {
    std::string name;
    bool ran = false;
    std::string problem; // why it did not run
    std::vector<double> cpuMicroseconds;
    std::vector<double> milliseconds;
    std::vector<double> bytes;
};

struct Results {
    std::vector<StepRecord> steps; // in scenario order
    int runs = 0;
    int failedRuns = 0;
    std::vector<std::string> problems;
    std::optional<std::uint64_t> startUpNews;
    std::optional<std::uint64_t> startUpMallocs;
    std::vector<PeerFigures> peers; // none where not compared

    // The step's record, added at the end the first time the step is met.
    StepRecord& record(const std::string& name, bool escape, bool restore = false);
};

} // namespace bench
