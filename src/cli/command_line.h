#pragma once
// pbond's command line: its own options for the full-screen program, or a
// subcommand (pbond forecast, price, import, table, help) that runs the
// screens' own code on a machine nobody sees and prints what it drew, or the
// same figures as JSON or CSV. Nothing is read from the keyboard.

#include <iosfwd>
#include <span>

// How the full-screen program is to run.
struct ScreenSettings {
    bool window = false;
    bool quiet = false;    // --quiet or PBOND_QUIET=1
    int themeColours = -1; // --colours: 1 terminal, 0 pc, -1 as PBOND_COLOURS says
};

// Parses the arguments after the program's name. Runs a subcommand, or shows
// the help or the version, and returns the exit status: 0 done, 1 the work
// failed (a line on err), 2 a usage error. Returns -1 when the full-screen
// program is to run, with `settings` filled in.
int runCommandLine(std::span<const char* const> arguments, ScreenSettings& settings, std::istream& in,
                   std::ostream& out, std::ostream& err);
