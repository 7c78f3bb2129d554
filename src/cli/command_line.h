#pragma once
// pbond COMMAND ...: the subcommands. Each prints the value a screen draws
// (the forecast report, the price outcome, the import outcome, the table's
// rows) as the screen's lines, or as JSON or CSV; no screen is drawn and
// nothing is read from the keyboard, but for the one screen a command may
// ask main to show (the backtest's chart).

#include <functional>
#include <iosfwd>
#include <span>

#include "chart/chart_figures.h"

// Whether the first argument names a subcommand (or is meant to: any word
// that is not an option), so main hands the whole command line over.
bool isSubcommandWord(const char* argument);

// Runs `pbond COMMAND ...` (arguments after the program's name) and returns
// the exit status: 0 done, 1 the work failed (one line on err), 2 a usage
// error.
int runSubcommand(std::span<const char* const> arguments, std::ostream& out, std::ostream& err);

// How a command shows the accuracy chart with figures of its own (backtest
// --chart): main hands in one that shows them on the chart screen in the
// terminal, or in the window when `window` is set, and returns the exit
// status. Without one, such a command says it cannot.
using ChartShower = std::function<int(bool window, const ChartFigures& figures)>;
int runSubcommand(std::span<const char* const> arguments, std::ostream& out, std::ostream& err,
                  const ChartShower& chart);
