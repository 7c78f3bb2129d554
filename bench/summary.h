#pragma once
// Each step's figures over its runs (medians, the 90th percentile of the
// time, the bytes over the lower bound) and whether they meet the targets:
// bytes within ratioTarget of the lower bound, or unchangedBytesTarget where
// no cell changed; the median time under keyMillisecondsTarget, or
// startUpMillisecondsTarget for start-up. The exit's bytes restore the
// terminal and an Esc step's time is the escape delay, so neither is held to
// that target.

#include "results.h"

namespace bench {

constexpr double ratioTarget = 1.5;
constexpr std::size_t unchangedBytesTarget = 200;
constexpr double keyMillisecondsTarget = 2.0;
constexpr double startUpMillisecondsTarget = 20.0;

struct Summary {
    double milliseconds = 0;
    double milliseconds90 = 0;
    double bytes = 0;
    double changedCells = 0;
    double lowerBound = 0;
    double ratio = 0;            // median bytes over median lower bound; 0 where nothing changed
    double worstRatio = 0;       // the highest of any sample
    double cpuMicroseconds = -1; // median of the samples that have it; -1 for none
    bool bytesOk = true;
    bool bytesTargeted = true;
    bool timeOk = true;
    bool timeTargeted = true;
};

Summary summarise(const StepRecord& record);

// No step after start-up called operator new in the counting run.
bool allocationsOk(const Results& results);

} // namespace bench
