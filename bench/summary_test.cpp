/*
 * Checks summarise from hand-made step records, without running a program. One table sets samples
 * on both sides of the byte and time targets and covers the exempt steps; a second test checks the
 * ratios, including a sample where nothing changed.
 */
#include "summary.h"

#include <gtest/gtest.h>

#include "scenario.h"

namespace bench {
namespace {

// StepRecord is filled by position, and its two flags come before the samples there but after them
// here. Both are bool, so swapping them would still compile.
StepRecord step(const std::string& name, std::vector<Sample> samples, bool escape = false, bool restore = false)
{
    return StepRecord{name, escape, restore, std::move(samples), 0, {}, {}};
}

// Sample{milliseconds, bytes, changed cells, lower bound}
TEST(BenchSummary, VerdictsAgainstTheTargets)
{
    // Rows about bytes keep the time at 1 ms, and rows about time send 1 byte against a bound of
    // 1, so a wrong verdict points to one target. The exit row sends 56 bytes for a bound of 7,
    // eight times over, and passes through its restore flag alone.
    struct Case {
        const char* what;
        StepRecord record;
        bool bytesOk, timeOk;
    } cases[] = {
        {"bytes at the ratio", step("key", {{1, 150, 10, 100}}), true, true},
        {"bytes over the ratio", step("key", {{1, 151, 10, 100}}), false, true},
        {"nothing changed: a few bytes allowed", step("key", {{1, 200, 0, 0}}), true, true},
        {"nothing changed: too many", step("key", {{1, 201, 0, 0}}), false, true},
        {"one run over fails the step, whatever the median",
         step("key", {{1, 100, 10, 100}, {1, 100, 10, 100}, {1, 200, 10, 100}}), false, true},
        {"the exit's bytes restore the terminal", step("exit", {{1, 56, 2000, 7}}, false, true), true, true},
        {"a key within its time", step("key", {{1.9, 1, 1, 1}}), true, true},
        {"a key at its limit", step("key", {{2.0, 1, 1, 1}}), true, false},
        {"the time is the median", step("key", {{1, 1, 1, 1}, {1, 1, 1, 1}, {30, 1, 1, 1}}), true, true},
        {"start-up has a limit of its own", step(startUpName, {{19, 1, 1, 1}}), true, true},
        {"start-up over it", step(startUpName, {{20, 1, 1, 1}}), true, false},
        {"an Esc step's time is the escape delay", step("Esc", {{26, 1, 1, 1}}, true), true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Summary s = summarise(c.record);
        EXPECT_EQ(s.bytesOk, c.bytesOk);
        EXPECT_EQ(s.timeOk, c.timeOk);
        EXPECT_EQ(s.bytesTargeted, !c.record.restore);
        EXPECT_EQ(s.timeTargeted, !c.record.escape);
    }
}

TEST(BenchSummary, RatioOfMediansAndWorstSample)
{
    const Summary s = summarise(step("key", {{1, 90, 10, 60}, {1, 120, 10, 60}, {1, 300, 10, 100}}));
    EXPECT_DOUBLE_EQ(s.ratio, 2.0); // median bytes 120 over median bound 60
    // The samples' own ratios are 90 / 60 = 1.5, 120 / 60 = 2 and 300 / 100 = 3.
    EXPECT_DOUBLE_EQ(s.worstRatio, 3.0);

    // Bytes were sent but the bound is 0, so both ratios must come out as 0 and not as a division
    // by zero.
    const Summary unchanged = summarise(step("key", {{1, 12, 0, 0}}));
    EXPECT_DOUBLE_EQ(unchanged.ratio, 0);
    EXPECT_DOUBLE_EQ(unchanged.worstRatio, 0);
}

} // namespace
} // namespace bench
