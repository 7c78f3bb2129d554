#pragma once
// pbond's command line: its own options for the full-screen program, or a
// subcommand (pbond forecast, price, import, table, backtest, help). Each
// subcommand prints the value a screen draws (the forecast report, the price
// outcome, the import outcome, the table's rows, a backtest) as the screen's
// lines, or as JSON or CSV; no screen is drawn and nothing is read from the
// keyboard. The one screen a command may ask for, the backtest's accuracy
// chart, it hands back as figures for main to show.

#include <iosfwd>
#include <optional>
#include <span>
#include <string>

#include "chart/chart_figures.h"

// How the full-screen program is to run.
struct ScreenSettings {
    bool window = false;
    bool quiet = false;        // --quiet or PBOND_QUIET=1
    int themeColours = -1;     // --colours: 1 terminal, 0 pc, -1 as PBOND_COLOURS says
    bool integerScale = false; // the window's --scale=integer
    std::string folder;        // the window's --folder, empty for the current one
    bool noLock = false;       // --no-lock: go on where the table's folder cannot be locked
    // pbond backtest --chart: the accuracy chart with these figures, shown
    // instead of the program (window set by its --window).
    std::optional<ChartFigures> chart;
};

// Parses the arguments after the program's name. Runs a subcommand, or shows
// the help or the version, and returns the exit status: 0 done, 1 the work
// failed (a line on err), 2 a usage error. Returns -1 when the full-screen
// program (or a command's chart) is to run, with `settings` filled in.
int runCommandLine(std::span<const char* const> arguments, ScreenSettings& settings, std::istream& in,
                   std::ostream& out, std::ostream& err);

// Whether the arguments only say how the full-screen program is to run
// (pbond's own options, no command, no help or version, none in error), with
// `settings` filled in as runCommandLine would. Then nothing is to be written,
// so the caller need make no stream for the full screen's start.
bool onlyScreenArguments(std::span<const char* const> arguments, ScreenSettings& settings);
