#include "scenario_run.h"

#include <algorithm>
#include <iostream>
#include <vterm_keycodes.h>

#include "bench_report.h"
#include "fixture.h"
#include "lower_bound.h"
#include "pty_session.h"
#include "scenario.h"

namespace bench {

namespace {

// The state of one run between its steps.
struct Run {
    PtySession& session;
    Results& results;
    SharedCounts* counts; // the counting build's counters; none when timing
    bool trace;
};

// The counting build's counters before a key, to take from those after it.
struct AllocationMark {
    std::uint64_t news = 0;
    std::uint64_t mallocs = 0;
};

AllocationMark markOf(const SharedCounts* counts)
{
    return counts != nullptr ? AllocationMark{counts->news(), counts->mallocs()} : AllocationMark{};
}

std::string keyBytesFor(PtySession& session, const Step& step)
{
    // Under the keyboard protocol's "disambiguate" mode only Esc changes
    // among the scenario's keys.
    if (step.vtermKey == VTERM_KEY_ESCAPE && session.keyboardProtocolOn()) {
        return "\033[27u";
    }
    return step.vtermKey != 0 ? session.model().keyBytes(step.vtermKey) : step.text;
}

Sample sampleOf(const Settled& settled, const Screen& before, const Screen& after, double cpu = -1)
{
    const ScreenChange change = screenChange(before, after);
    return Sample{settled.milliseconds, settled.bytes, change.changedCells, change.lowerBound, cpu};
}

Settled settle(Run& run, const std::string& name, const ScreenCheck& check)
{
    const Settled settled = run.session.settle(check, SettleRules{});
    if (run.trace) {
        writeTrace(name, settled, run.session.lastBytes, std::cout);
    }
    return settled;
}

// The start-up's sample, or in the counting run what start-up allocated.
bool runStartUp(Run& run)
{
    const Screen before = run.session.screen();
    const Settled settled = settle(run, startUpName, titlePageShown);
    StepRecord& record = run.results.record(startUpName, false);
    if (!settled.ok) {
        ++record.failures;
        run.results.problems.push_back("the title page did not appear");
        return false;
    }
    if (run.counts == nullptr) {
        record.samples.push_back(sampleOf(settled, before, run.session.screen(), run.session.cpuMicroseconds()));
    } else if (run.counts->live()) {
        run.results.startUpNews = run.counts->news();
        run.results.startUpMallocs = run.counts->mallocs();
    } else {
        run.results.problems.push_back("the counting build did not map its counters");
        run.counts = nullptr;
    }
    return true;
}

void addAllocations(StepRecord& record, const SharedCounts& counts, const AllocationMark& before)
{
    record.news = record.news.value_or(0) + (counts.news() - before.news);
    record.mallocs = record.mallocs.value_or(0) + (counts.mallocs() - before.mallocs);
}

// Sends the step's key and waits for its screen: its sample, or in the
// counting run its allocations, unless the step ends the program.
bool runStep(Run& run, const Step& step)
{
    // An Esc waits for the escape delay only where the terminal cannot say
    // it is one.
    StepRecord& record = run.results.record(step.name, step.escape && !run.session.keyboardProtocolOn(), !step.check);
    const Screen before = run.session.screen();
    const AllocationMark mark = markOf(run.counts);
    const double cpuBefore = run.session.cpuMicroseconds();
    run.session.send(keyBytesFor(run.session, step));
    const Settled settled = settle(run, step.name, step.check);
    const double cpuAfter = run.session.cpuMicroseconds();
    if (!settled.ok) {
        ++record.failures;
        run.results.problems.push_back("step \"" + step.name + "\" did not reach its screen" +
                                       (settled.exited ? " (the program ended)" : ""));
        return false;
    }
    if (run.counts == nullptr) {
        const double cpu = cpuBefore >= 0 && cpuAfter >= 0 ? cpuAfter - cpuBefore : -1;
        record.samples.push_back(sampleOf(settled, before, run.session.screen(), cpu));
    } else if (step.check) {
        addAllocations(record, *run.counts, mark);
    }
    return true;
}

// Starts the program in `directory`, takes it through the steps and waits
// for it to end.
bool runSession(const ScenarioPaths& paths, const std::string& directory, Results& results, SharedCounts* counts,
                bool trace)
{
    PtySession session;
    const std::string& binary = counts != nullptr ? paths.pbondCounting : paths.pbond;
    if (!session.start(binary, paths.pbondOption, directory, counts != nullptr ? counts->path() : std::string())) {
        results.problems.push_back("cannot start " + binary);
        return false;
    }
    session.keepBytes = trace;
    session.answersKeyboardQuery = paths.keyboardProtocol;
    Run run{session, results, counts, trace};
    const std::vector<Step>& steps = scenarioSteps();
    const bool ok = runStartUp(run) &&
                    std::all_of(steps.begin(), steps.end(), [&](const Step& step) { return runStep(run, step); });
    const int status = session.finish(std::chrono::milliseconds(3000));
    if (ok && status != 0) {
        results.problems.push_back("pbond ended with status " + std::to_string(status));
        return false;
    }
    return ok;
}

} // namespace

bool runScenario(const ScenarioPaths& paths, Results& results, SharedCounts* counts, bool trace)
{
    const std::string directory = makeRunDirectory(paths.dataDirectory, paths.examplesDirectory);
    if (directory.empty()) {
        results.problems.push_back("cannot make a temporary directory");
        return false;
    }
    const bool ok = runSession(paths, directory, results, counts, trace);
    removeRunDirectory(directory);
    return ok;
}

} // namespace bench
