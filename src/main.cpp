// pbond: the program's entry point. It hands a subcommand to the command
// line; otherwise it checks the options, starts the sound, and runs the
// program on the terminal (or, with --window, in a window of its own),
// giving the terminal back on every way out.
#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>
#include <iostream>
#include <memory>
#include <span>
#include <string>
#include <unistd.h>

#include "chart/accuracy_chart.h"
#include "cli/command_line.h"
#include "frontend/terminal/terminal_front_end.h"
#include "frontend/terminal/terminal_probe.h"
#ifdef PBOND_WITH_WINDOW
#include "frontend/window/window_front_end.h"
#endif
#include "shell/main_menu.h"
#include "shell/program.h"
#include "sound/sound_player.h"

namespace {

constexpr const char* usageLine = "usage: pbond [--window] [--quiet] [--colours=pc|terminal] [--help | --version]\n"
                                  "       pbond COMMAND ...   (forecast, price, import, table, backtest; pbond help)\n";

void printHelp()
{
    std::printf("%s", usageLine);
    std::printf("\n"
                "Forecasts the 30-year U.S. Treasury bond yield one month ahead from a\n"
                "table of eight market series, full screen on an 80x25 terminal.\n"
                "The table is kept in pbond.dat in the current directory.\n"
                "\n"
                "  --window   in a window of its own, drawn as a VGA screen (no terminal\n"
                "             needed; Alt+Enter toggles full screen)\n"
                "  --quiet    no key clicks: plays nothing, opens no sound device\n"
                "  --colours=terminal  the terminal theme's 16 colours, not the PC's\n"
                "             (also PBOND_COLOURS=terminal)\n"
                "  --help, -h show this text and exit\n"
                "  --version  show the version and exit\n"
                "\n"
                "On the menu: Up and Down to choose, Enter or a digit to run an entry,\n"
                "Esc to leave. Every key clicks through the system's sound, where\n"
                "there is any.\n"
                "\n"
                "Without the screen, a command prints the same figures: pbond forecast,\n"
                "pbond price, pbond import, pbond table. pbond help tells more.\n");
}

using ProgramRun = std::function<int(Program&)>;

// pbond --window: the same program in a window; closing it ends the run as a
// hang-up does.
int runWindow(bool quiet, const ProgramRun& run)
{
#ifdef PBOND_WITH_WINDOW
    WindowFrontEnd frontEnd;
    std::string error;
    if (!frontEnd.loadFonts(error)) {
        std::fprintf(stderr, "pbond: --window needs the VGA console fonts: install the package %s (%s)\n", fontPackage,
                     error.c_str());
        return 1;
    }
    if (!frontEnd.start(error)) {
        std::fprintf(stderr, "pbond: cannot open a window: %s\n", error.c_str());
        return 1;
    }
    SoundPlayer sound;
    if (!quiet) {
        sound.start();
    }
    auto program = std::make_unique<Program>(frontEnd, quiet ? nullptr : &sound);
    const int status = run(*program);
    frontEnd.stop();
    sound.finish();
    return status;
#else
    (void)quiet;
    (void)run;
    std::fprintf(stderr, "pbond: this build has no window (built without SDL2)\n");
    return 1;
#endif
}

// The program, or one of its screens, in the window or on the terminal, the
// terminal given back on every way out. themeColours: 1 the terminal's own,
// 0 the PC's, -1 as the environment says.
int runOnScreen(bool window, bool quiet, int themeColours, const ProgramRun& run)
{
    if (window) {
        return runWindow(quiet, run);
    }
    // What the terminal is and can do, or why pbond cannot use it.
    const TerminalProbe probe = probeTerminal();
    if (probe.fault != TerminalFault::none) {
        std::fprintf(stderr, "%s\n", terminalFaultText(probe.fault, probe.capabilities.type).c_str());
        return 1;
    }

    SoundPlayer sound;
    TerminalFrontEnd frontEnd;
    if (themeColours >= 0) {
        frontEnd.useThemeColours(themeColours == 1);
    }
    if (!frontEnd.start(probe.capabilities)) {
        std::fprintf(stderr, "%s\n", terminalFaultText(TerminalFault::noDescription, probe.capabilities.type).c_str());
        return 1;
    }
    if (!quiet) {
        sound.start(); // opens the device on a thread of its own
    }
    auto program = std::make_unique<Program>(frontEnd, quiet ? nullptr : &sound);
    const int status = run(*program);
    frontEnd.stop();
    // The click of the last key is heard whole, as the PC's speaker gave it.
    sound.finish();

    // Ended by a stop signal: now that the terminal is back, end the way the
    // signal would have, so the caller sees it.
    if (const int signal = frontEnd.stopSignal(); signal != 0) {
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        return 128 + signal;
    }
    return status;
}

// A command's chart (backtest --chart): no key clicks, as a command makes
// no sound.
int showCommandChart(bool window, const ChartFigures& figures)
{
    return runOnScreen(window, true, -1, [&figures](Program& p) {
        showAccuracyChart(p.console, figures);
        return 0;
    });
}

} // namespace

int main(int argc, char** argv)
{
    // pbond COMMAND ...: a subcommand, which never takes the terminal over.
    if (argc >= 2 && isSubcommandWord(argv[1])) {
        return runSubcommand(std::span<const char* const>(argv + 1, static_cast<std::size_t>(argc - 1)), std::cout,
                             std::cerr, showCommandChart);
    }
    // --colours=terminal (or PBOND_COLOURS=terminal): the theme's 16 colours
    // rather than the PC's own; --colours=pc is the default. Taken out of
    // the arguments before the rest are looked at.
    int themeColours = -1; // -1: as the environment says
    for (int i = 1; i < argc; ++i) {
        const bool terminal = std::strcmp(argv[i], "--colours=terminal") == 0;
        if (terminal || std::strcmp(argv[i], "--colours=pc") == 0) {
            themeColours = terminal ? 1 : 0;
            std::memmove(argv + i, argv + i + 1, sizeof *argv * static_cast<std::size_t>(argc - i));
            --argc;
            --i;
        }
    }
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        printHelp();
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("pbond %s\n", PBOND_VERSION);
        return 0;
    }
    bool quiet = false;
    bool window = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--quiet") == 0 && !quiet) {
            quiet = true;
        } else if (std::strcmp(argv[i], "--window") == 0 && !window) {
            window = true;
        } else {
            std::fprintf(stderr, "%s", usageLine);
            return 2;
        }
    }
    return runOnScreen(window, quiet, themeColours, startUp);
}
