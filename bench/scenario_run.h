#pragma once
// One run of the scenario, from start-up to the exit, in a run directory of
// its own. A timed run adds a sample to every step it reaches; the counting
// run adds instead the allocations of every step that leaves the program
// running. A run stops at the first step whose screen does not come, and
// every problem it meets goes into the results.

#include <string>

#include "results.h"
#include "shared_counts.h"

namespace bench {

struct ScenarioPaths {
    std::string pbond;
    std::string pbondCounting;
    std::string dataDirectory;
    std::string examplesDirectory;
    std::string pbondOption; // one command-line option for pbond (--quiet), or none
    std::string keyFloor;    // the floor program a menu move is set beside (pbond_keyfloor)
    // The terminal answers the progressive keyboard protocol's query, and
    // sends Esc as CSI 27 u once pbond has pushed the protocol's mode.
    bool keyboardProtocol = false;
};

// With `counts`, the program is the counting build; with `trace`, every
// step's bytes are printed. False when the run did not go to the end.
bool runScenario(const ScenarioPaths& paths, Results& results, SharedCounts* counts, bool trace);

} // namespace bench
