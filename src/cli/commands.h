#pragma once
// The subcommands' run functions, which the command table points at. Each
// gets its options parsed and checked against its declaration; it returns
// the exit status: 0 done, 1 the work failed (a line on err), 2 a usage
// error.

#include "cli/options.h"

int runForecast(const ParsedOptions& options, CommandIo& io);
int runPrice(const ParsedOptions& options, CommandIo& io);
int runImport(const ParsedOptions& options, CommandIo& io);
int runTable(const ParsedOptions& options, CommandIo& io);
// Returns -1, with io.screen's chart set, for --chart.
int runBacktest(const ParsedOptions& options, CommandIo& io);
int runSeries(const ParsedOptions& options, CommandIo& io);
int runFit(const ParsedOptions& options, CommandIo& io);
int runFetch(const ParsedOptions& options, CommandIo& io);
int runHelp(const ParsedOptions& options, CommandIo& io);

// A usage error of a command (null for pbond itself): the problem, its usage
// and where to read more. Returns 2.
int usageError(std::ostream& err, const CommandDeclaration* command, const std::string& problem);
