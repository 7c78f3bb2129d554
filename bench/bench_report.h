#pragma once
// What the benchmark writes: the results as JSON, as a table on the console
// (with each step's verdict against the targets) or in Markdown (the
// README's form), and, when tracing, the bytes of every step.

#include <ostream>
#include <string>

#include "machine.h"
#include "pty_session.h"
#include "results.h"

namespace bench {

void writeJson(const Results& results, const Machine& machine, std::ostream& out);
// The heading, the table, the allocation check and the problems.
void writeConsoleReport(const Results& results, const Machine& machine, std::ostream& out);
void writeMarkdownTable(const Results& results, std::ostream& out);
// One step's size and time, then its bytes with Esc as \e and the other
// control characters as ^X.
void writeTrace(const std::string& name, const Settled& settled, const std::string& bytes, std::ostream& out);

} // namespace bench
