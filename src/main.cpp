// pbond: the program's entry point. It hands every argument to the command
// line, which runs a subcommand or says how the program is to run; then it
// starts the sound and runs the program on the terminal (or, with --window,
// in a window of its own), giving the terminal back on every way out. A
// command that asks for the accuracy chart (pbond backtest --chart) gets it
// the same way, with its own figures.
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
#include "frontend/terminal/terminal_signals.h"
#ifdef PBOND_WITH_WINDOW
#include "frontend/window/window_front_end.h"
#endif
#include "market/market_file.h"
#include "market/table_lock.h"
#include "shell/main_menu.h"
#include "shell/program.h"
#include "sound/sound_player.h"

namespace {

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

// The program, or the chart a command asked for, in the window or on the
// terminal. themeColours: 1 the terminal's own, 0 the PC's, -1 as the
// environment says.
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
    // A stop signal ends a long read at once, not only a wait for a key.
    program->files.stopRequested = [] { return pendingStopSignal() != 0; };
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

} // namespace

int main(int argc, char** argv)
{
    // Every word of the command line goes through the one parser: a
    // subcommand, the help or the version end here.
    ScreenSettings settings;
    const int commandStatus = runCommandLine(std::span<const char* const>(argv + 1, static_cast<std::size_t>(argc - 1)),
                                             settings, std::cin, std::cout, std::cerr);
    if (commandStatus >= 0) {
        return commandStatus;
    }
    if (settings.chart) {
        // A command's chart makes no sound, as a command makes none.
        const ChartFigures figures = *settings.chart;
        return runOnScreen(settings.window, true, settings.themeColours, [&figures](Program& p) {
            showAccuracyChart(p.console, figures);
            return 0;
        });
    }
    // One writer at a time: a second pbond in this folder touches nothing.
    TableLock lock;
    if (const LockResult taken = takeTableLock(lock, marketFileName); taken.outcome == LockOutcome::heldByOther) {
        const TextLine message = tableInUseMessage(marketFileName, taken.holder);
        std::fprintf(stderr, "pbond: %.*s\n", static_cast<int>(message.size()), message.data());
        return 1;
    }
    return runOnScreen(settings.window, settings.quiet, settings.themeColours, startUp);
}
