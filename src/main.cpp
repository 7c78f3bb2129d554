// pbond: the program's entry point. It hands every argument to the command
// line, which runs a subcommand or says how the program is to run; then it
// starts the sound and runs the program on the terminal (or, with --window,
// in a window of its own), giving the terminal back on every way out.
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <span>
#include <string>
#include <unistd.h>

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

// pbond --window: the same program in a window; closing it ends the run as a
// hang-up does.
int runWindow(bool quiet)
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
    const int status = startUp(*program);
    frontEnd.stop();
    sound.finish();
    return status;
#else
    (void)quiet;
    std::fprintf(stderr, "pbond: this build has no window (built without SDL2)\n");
    return 1;
#endif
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
    const bool quiet = settings.quiet;
    const bool window = settings.window;
    const int themeColours = settings.themeColours;
    // One writer at a time: a second pbond in this folder touches nothing.
    TableLock lock;
    if (const LockResult taken = takeTableLock(lock, marketFileName); taken.outcome == LockOutcome::heldByOther) {
        const TextLine message = tableInUseMessage(marketFileName, taken.holder);
        std::fprintf(stderr, "pbond: %.*s\n", static_cast<int>(message.size()), message.data());
        return 1;
    }
    if (window) {
        return runWindow(quiet);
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
    const int status = startUp(*program);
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
