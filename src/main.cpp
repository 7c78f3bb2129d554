// pbond: the program's entry point. It hands every argument to the command
// line, which runs a subcommand or says how the program is to run; then it
// starts the sound and runs the program on the terminal (or, with --window,
// in a window of its own), giving the terminal back on every way out. A
// command that asks for the accuracy chart (pbond backtest --chart) gets it
// the same way, with its own figures.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iostream>
#include <memory>
#include <span>
#include <string>
#include <unistd.h>
#include <vector>

#include "chart/accuracy_chart.h"
#include "cli/command_line.h"
#include "cli/escaped_text.h"
#include "frontend/terminal/terminal_front_end.h"
#include "frontend/terminal/terminal_probe.h"
#include "frontend/terminal/terminal_signals.h"
#include "market/table_store.h"
#include "market/table_lock.h"
#include "shell/main_menu.h"
#include "shell/program.h"
#include "sound/sound_player.h"

namespace {

using ProgramRun = std::function<int(Program&)>;

// pbond --window: the window is a program of its own, pbond-window, run in
// this one's place, so that no other start of pbond loads SDL2. It takes the
// table's lock itself, in the folder it works in; a command's chart goes to
// it as its figures. It is looked for beside this binary (a build tree),
// then where the install put it relative to this binary's folder, then where
// it was configured to go; never on PATH.
[[noreturn]] void runWindow(const ScreenSettings& settings)
{
#ifdef PBOND_WITH_WINDOW
    std::vector<std::string> words{"pbond"};
    if (settings.quiet && !settings.chart) {
        words.emplace_back("--quiet");
    }
    if (settings.integerScale) {
        words.emplace_back("--scale=integer");
    }
    if (!settings.folder.empty()) {
        words.push_back("--folder=" + settings.folder);
    }
    if (settings.noLock) {
        words.emplace_back("--no-lock");
    }
    if (settings.chart) {
        words.emplace_back("--chart");
        for (const AccuracyFigure& figure : settings.chart->strategies) {
            words.emplace_back(figure.label);
            words.push_back(std::to_string(figure.endingValue.stored));
            words.push_back(std::to_string(figure.annualYield.stored));
        }
        words.push_back(std::to_string(settings.chart->percentPerStep.stored));
        words.emplace_back(settings.chart->periodNote.data(), settings.chart->periodNote.size());
    }
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    std::string folder;
    if (char* self = realpath("/proc/self/exe", nullptr); self != nullptr) {
        folder = self;
        std::free(self);
        folder.erase(folder.rfind('/') + 1);
    }
    const std::string candidates[] = {folder + "pbond-window", folder + PBOND_WINDOW_PROGRAM_FROM_BIN,
                                      PBOND_WINDOW_PROGRAM};
    std::string tried;
    for (const std::string& program : candidates) {
        if (program.front() != '/') {
            continue;
        }
        if (access(program.c_str(), X_OK) == 0) {
            execv(program.c_str(), argv.data());
            // Only where it could not be started at all.
            std::fprintf(stderr, "pbond: cannot start the window's program %s: %s\n", program.c_str(),
                         std::strerror(errno));
            std::exit(1);
        }
        tried += "\n  " + program;
    }
    std::fprintf(stderr,
                 "pbond: the window's program pbond-window is missing (build or install it with pbond); "
                 "looked for:%s\n",
                 tried.c_str());
#else
    (void)settings;
    std::fprintf(stderr, "pbond: this build has no window (built without SDL2)\n");
#endif
    std::exit(1);
}

// The program, or the chart a command asked for, on the terminal.
// themeColours: 1 the terminal's own, 0 the PC's, -1 as the environment says.
int runOnScreen(bool quiet, int themeColours, const ProgramRun& run)
{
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
    if (!frontEnd.start(probe)) {
        std::fprintf(stderr, "%s\n", terminalFaultText(TerminalFault::noDescription, probe.capabilities.type).c_str());
        return 1;
    }
    if (!quiet) {
        sound.start(); // opens the device on a thread of its own
    }
    auto program = std::make_unique<Program>(frontEnd, quiet ? nullptr : &sound);
    // A stop signal ends a long read at once, not only a wait for a key.
    program->files.reader.stopRequested = [] { return pendingStopSignal() != 0; };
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
    // A closed output and a file size limit are failed writes that pbond
    // reports (a pipe's reader gone, "file too large"), never a death in the
    // middle of a save that leaves its temporary file behind.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
    // Every word of the command line goes through the one parser: a
    // subcommand, the help or the version end here.
    ScreenSettings settings;
    const int commandStatus = runCommandLine(std::span<const char* const>(argv + 1, static_cast<std::size_t>(argc - 1)),
                                             settings, std::cin, std::cout, std::cerr);
    if (commandStatus >= 0) {
        return commandStatus;
    }
    if (settings.window) {
        runWindow(settings);
    }
    if (settings.chart) {
        // A command's chart makes no sound, as a command makes none.
        const ChartFigures figures = *settings.chart;
        return runOnScreen(true, settings.themeColours, [&figures](Program& p) {
            showAccuracyChart(p.console, figures);
            return 0;
        });
    }
    // One writer at a time: a second pbond in this folder touches nothing.
    TableLock lock;
    if (const std::string refused = lockRefusal(lock, marketFileName, settings.noLock); !refused.empty()) {
        std::fprintf(stderr, "pbond: %s\n", escapedText(refused).c_str());
        return 1;
    }
    return runOnScreen(settings.quiet, settings.themeColours, startUp);
}
