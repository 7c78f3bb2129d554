/*
 * Boils a step's samples down to one Summary and sets its pass marks. The figures come first and
 * the judging second, because the time mark reads the median already stored. Bytes are judged from
 * the raw samples instead. The allocation check stands apart and looks across all steps.
 */
#include "summary.h"

#include <algorithm>

#include "scenario.h"
#include "statistics.h"

namespace bench {

namespace {

template <typename T> std::vector<double> valuesOf(const std::vector<Sample>& samples, T Sample::*member)
{
    std::vector<double> values;
    values.reserve(samples.size());
    for (const Sample& sample : samples) {
        values.push_back(static_cast<double>(sample.*member));
    }
    return values;
}

// Both must be above zero: worstRatio divides by the lower bound, and a sample that fails either
// test is held to the flat byte limit.
bool somethingChanged(const Sample& sample)
{
    return sample.changedCells > 0 && sample.lowerBound > 0;
}

bool bytesWithinTarget(const Sample& sample)
{
    // With a lower bound of 40, 60 bytes pass and 61 fail.
    return somethingChanged(sample) ? static_cast<double>(sample.bytes) <= ratioTarget * sample.lowerBound
                                    : sample.bytes <= unchangedBytesTarget;
}

double worstRatio(const std::vector<Sample>& samples)
{
    double worst = 0;
    for (const Sample& sample : samples) {
        if (somethingChanged(sample)) {
            worst = std::max(worst, static_cast<double>(sample.bytes) / sample.lowerBound);
        }
    }
    return worst;
}

Summary figuresOf(const std::vector<Sample>& samples)
{
    Summary s;
    s.milliseconds = median(valuesOf(samples, &Sample::milliseconds));
    s.milliseconds90 = percentile90(valuesOf(samples, &Sample::milliseconds));
    s.bytes = median(valuesOf(samples, &Sample::bytes));
    s.changedCells = median(valuesOf(samples, &Sample::changedCells));
    s.lowerBound = median(valuesOf(samples, &Sample::lowerBound));
    s.ratio = s.lowerBound > 0 ? s.bytes / s.lowerBound : 0;
    s.worstRatio = worstRatio(samples);
    std::vector<double> cpu;
    for (const Sample& sample : samples) {
        // A negative time marks a sample without one; counting it would drag the median down.
        if (sample.cpuMicroseconds >= 0) {
            cpu.push_back(sample.cpuMicroseconds);
        }
    }
    s.cpuMicroseconds = cpu.empty() ? -1 : median(cpu);
    return s;
}

void judge(Summary& s, const StepRecord& record)
{
    s.bytesTargeted = !record.restore;
    // One sample over its limit fails the step, however good the median; a step without samples
    // passes.
    s.bytesOk = record.restore || std::all_of(record.samples.begin(), record.samples.end(), bytesWithinTarget);
    s.timeTargeted = !record.escape;
    const double limit = record.name == startUpName ? startUpMillisecondsTarget : keyMillisecondsTarget;
    s.timeOk = !s.timeTargeted || s.milliseconds < limit;
}

} // namespace

Summary summarise(const StepRecord& record)
{
    Summary s = figuresOf(record.samples);
    judge(s, record);
    return s;
}

bool allocationsOk(const Results& results)
{
    // A step without a count is taken as zero and passes.
    return std::all_of(results.steps.begin(), results.steps.end(),
                       [](const StepRecord& r) { return r.news.value_or(0) == 0; });
}

} // namespace bench
