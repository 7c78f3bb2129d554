#pragma once
// The terminal front end as pbond loads it: a module of its own
// (pbond-terminal.so, beside pbond-window), loaded with dlopen only when the
// program is to run on the terminal. So only the full screen maps ncurses;
// a subcommand, which shows no screen, starts without it. The module holds
// the terminal front end with the few pure pieces of the machine it draws
// from (the cells, the keystrokes), built for it a second time, and gives
// pbond one table of entry points; the program reaches the front end
// through the FrontEnd interface alone.

#include <string>

#include "frontend/front_end.h"

struct TerminalModule {
    // Probes the terminal and takes it over: the front end, or null with
    // the reason in one line where pbond cannot use the terminal.
    // themeColours: 1 the terminal's own, 0 the PC's, -1 as the environment
    // says.
    FrontEnd* (*start)(int themeColours, std::string& fault);
    // Gives the terminal back; safe to call more than once.
    void (*stop)(FrontEnd* frontEnd);
    // The stop signal (SIGINT, SIGTERM, SIGHUP...) received, or 0.
    int (*stopSignal)();
    // Ends the front end (after stop).
    void (*destroy)(FrontEnd* frontEnd);
};

// The file, and the one symbol it exports, which gives the table.
inline constexpr const char* terminalModuleFile = "pbond-terminal.so";
inline constexpr const char* terminalModuleSymbol = "pbondTerminalModule";
using TerminalModuleEntry = const TerminalModule* (*)();
