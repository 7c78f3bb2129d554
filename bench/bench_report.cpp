/*
 * Turns a finished set of results into text for three readers: JSON for programs, an aligned table
 * for the console and a Markdown table. Each writer walks the steps in their stored order and
 * calls summarise on each one again, so the layouts share no state and can be written in any
 * order. The two tables share the small text helpers, so a missing figure is a dash in both, while
 * the JSON keeps plain numbers or leaves the key out. The trace writer stands apart: it takes the
 * bytes of a single step and needs no results.
 */
#include "bench_report.h"

#include <cstdio>

#include "peer_compare.h"
#include "summary.h"

namespace bench {

namespace {

std::string number(double v, int places = 3)
{
    // snprintf cuts the text to 63 characters and a terminator, so an oversized value is shortened
    // and cannot overrun the buffer.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", places, v);
    return buffer;
}

std::string jsonText(const std::string& s)
{
    // Adds the surrounding quotes itself, so callers must not: a"b comes out as "a\"b".
    std::string out = "\"";
    for (const char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
        }
        out += c;
    }
    return out + "\"";
}

const char* jsonBoolean(bool b)
{
    return b ? "true" : "false";
}

void writeStepJson(const StepRecord& r, std::ostream& out)
{
    const Summary s = summarise(r);
    out << "    {\"name\": " << jsonText(r.name) << ", \"samples\": " << r.samples.size()
        << ", \"failures\": " << r.failures << ", \"escape_delay\": " << jsonBoolean(r.escape)
        << ", \"median_ms\": " << number(s.milliseconds) << ", \"p90_ms\": " << number(s.milliseconds90)
        << ", \"bytes\": " << number(s.bytes, 1) << ", \"changed_cells\": " << number(s.changedCells, 1)
        << ", \"lower_bound_bytes\": " << number(s.lowerBound, 1) << ", \"ratio\": " << number(s.ratio)
        << ", \"worst_ratio\": " << number(s.worstRatio) << ", \"cpu_us\": " << number(s.cpuMicroseconds, 1)
        << ", \"bytes_ok\": " << jsonBoolean(s.bytesOk) << ", \"time_ok\": " << jsonBoolean(s.timeOk);
    // Without a count both keys are left out, so a reader can tell a step that was not counted
    // from one that made 0 calls.
    if (r.news) {
        out << ", \"new_calls\": " << *r.news << ", \"malloc_calls\": " << r.mallocs.value_or(0);
    }
    out << ", \"ms\": [";
    for (std::size_t k = 0; k < r.samples.size(); ++k) {
        out << (k ? ", " : "") << number(r.samples[k].milliseconds);
    }
    out << "]}";
}

// A step with a lower bound of 0 has nothing to divide by, so the tables show a dash.
std::string ratioText(const Summary& s)
{
    return s.lowerBound > 0 ? number(s.ratio, 2) : "-";
}

// A negative figure means that no processor time is known; 0 is a real reading and is printed.
std::string cpuText(const Summary& s)
{
    return s.cpuMicroseconds >= 0 ? number(s.cpuMicroseconds, 0) : "-";
}

std::string newsText(const StepRecord& r)
{
    return r.news ? std::to_string(*r.news) : std::string("-");
}

// Capitals mark a missed target. Whether a target applies is tested before whether it was met, so
// a step without one is never shown as a miss. An uncounted step reads as 0 here and adds nothing;
// the dash in its new column tells the difference.
std::string verdict(const StepRecord& r, const Summary& s)
{
    std::string text = !s.bytesTargeted ? "bytes: restore" : s.bytesOk ? "bytes ok" : "BYTES";
    text += s.timeTargeted ? (s.timeOk ? ", time ok" : ", TIME") : ", time: Esc delay";
    if (r.news.value_or(0) != 0) {
        text += ", ALLOCATES";
    }
    return text;
}

void writeTable(const Results& results, std::ostream& out)
{
    char line[512];
    // The widths here must match those of the row format below, or the headings drift away from
    // their columns.
    std::snprintf(line, sizeof line, "%-38s %5s %8s %8s %6s %7s %6s %6s %6s %5s  %s\n", "step", "n", "med ms", "p90 ms",
                  "cpu us", "bytes", "cells", "bound", "ratio", "new", "targets");
    out << line;
    for (const StepRecord& r : results.steps) {
        const Summary s = summarise(r);
        std::snprintf(line, sizeof line, "%-38s %5zu %8s %8s %6s %7.0f %6.0f %6.0f %6s %5s  %s\n", r.name.c_str(),
                      r.samples.size(), number(s.milliseconds).c_str(), number(s.milliseconds90).c_str(),
                      cpuText(s).c_str(), s.bytes, s.changedCells, s.lowerBound, ratioText(s).c_str(),
                      newsText(r).c_str(), verdict(r, s).c_str());
        out << line;
    }
}

} // namespace

void writeJson(const Results& results, const Machine& machine, std::ostream& out)
{
    out << "{\n  \"machine\": {\"cpu\": " << jsonText(machine.cpu) << ", \"cpus\": " << machine.cpus
        << ", \"kernel\": " << jsonText(machine.kernel) << ", \"compiler\": " << jsonText(machine.compiler)
        << ", \"build\": " << jsonText(machine.build) << "},\n";
    out << "  \"terminal\": {\"TERM\": \"xterm-256color\", \"rows\": 25, \"columns\": 80, \"quiet_ms\": "
        << SettleRules{}.quiet.count() << "},\n";
    out << "  \"runs\": " << results.runs << ",\n  \"failed_runs\": " << results.failedRuns << ",\n";
    out << "  \"targets\": {\"ratio\": " << ratioTarget << ", \"unchanged_bytes\": " << unchangedBytesTarget
        << ", \"key_ms\": " << keyMillisecondsTarget << ", \"start_up_ms\": " << startUpMillisecondsTarget << "},\n";
    // The counts fall back to 0 when nothing was counted, so they mean something only where
    // "counted" is true.
    out << "  \"allocations_after_start_up\": {\"counted\": " << jsonBoolean(results.startUpNews.has_value())
        << ", \"start_up_new\": " << results.startUpNews.value_or(0)
        << ", \"start_up_malloc\": " << results.startUpMallocs.value_or(0)
        << ", \"ok\": " << jsonBoolean(allocationsOk(results)) << "},\n";
    out << "  \"steps\": [\n";
    for (std::size_t i = 0; i < results.steps.size(); ++i) {
        writeStepJson(results.steps[i], out);
        // JSON allows no comma after the last element, so with three steps only the first two get
        // one.
        out << (i + 1 < results.steps.size() ? "," : "") << "\n";
    }
    out << "  ],\n  \"peers\": ";
    writePeerJson(results.peers, out);
    out << ",\n  \"problems\": [";
    for (std::size_t i = 0; i < results.problems.size(); ++i) {
        out << (i ? ", " : "") << jsonText(results.problems[i]);
    }
    out << "]\n}\n";
}

void writeConsoleReport(const Results& results, const Machine& machine, std::ostream& out)
{
    out << "pbond in a pseudo-terminal, xterm-256color 80x25, " << results.runs << " runs\n"
        << machine.cpu << ", " << machine.cpus << " CPUs, " << machine.kernel << "\n\n";
    writeTable(results, out);
    // Whether anything was counted is asked first, so a run without counts never reads as "none".
    out << "\nallocations by operator new after start-up: "
        << (results.startUpNews ? (allocationsOk(results) ? "none" : "SOME (see the new column)") : "not counted")
        << "\n";
    if (!results.peers.empty()) {
        writePeerReport(results.peers, out);
    }
    for (const std::string& p : results.problems) {
        out << "problem: " << p << "\n";
    }
}

void writeMarkdownTable(const Results& results, std::ostream& out)
{
    out << "| Step | Median ms | p90 ms | CPU us | Bytes | Cells changed | Lower bound | Ratio | new after start-up |\n"
        << "|---|---:|---:|---:|---:|---:|---:|---:|---:|\n";
    char line[512];
    for (const StepRecord& r : results.steps) {
        const Summary s = summarise(r);
        std::snprintf(line, sizeof line, "| %s%s | %s | %s | %s | %.0f | %.0f | %.0f | %s | %s |\n", r.name.c_str(),
                      r.escape ? " (Esc delay)" : "", number(s.milliseconds, 2).c_str(),
                      number(s.milliseconds90, 2).c_str(), cpuText(s).c_str(), s.bytes, s.changedCells, s.lowerBound,
                      ratioText(s).c_str(), newsText(r).c_str());
        out << line;
    }
}

void writeTrace(const std::string& name, const Settled& settled, const std::string& bytes, std::ostream& out)
{
    out << "== " << name << ": " << settled.bytes << " bytes, " << number(settled.milliseconds) << " ms\n";
    for (const char c : bytes) {
        // Where char is signed, UTF-8 bytes from 128 up are negative and would pass the test for
        // control characters below; as unsigned they are copied through unchanged.
        const auto u = static_cast<unsigned char>(c);
        if (u == 27) {
            out << "\\e";
        } else if (u < 32 || u == 127) {
            // Flipping bit 64 gives the caret form: 13 becomes 77, so ^M, and 127 becomes 63, so
            // ^?.
            out << "^" << static_cast<char>(u ^ 64);
        } else {
            out << c;
        }
    }
    out << "\n";
}

} // namespace bench
