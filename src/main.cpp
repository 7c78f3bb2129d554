// pbond: the program's entry point. It hands every argument to the command
// line, which runs a subcommand or says how the program is to run; then it
// starts the sound and runs the program on the terminal (or, with --window,
// in a window of its own), giving the terminal back on every way out. A
// command that asks for the accuracy chart (pbond backtest --chart) gets it
// the same way, with its own figures.
#include <dlfcn.h>
#include <ext/stdio_sync_filebuf.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <istream>
#include <memory>
#include <ostream>
#include <span>
#include <string>
#include <unistd.h>
#include <vector>

#include "chart/accuracy_chart.h"
#include "cli/command_line.h"
#include "cli/escaped_text.h"
#include "frontend/terminal/terminal_module.h"
#include "market/table_store.h"
#include "market/table_lock.h"
#include "shell/main_menu.h"
#include "shell/program.h"
#include "sound/sound_player.h"

namespace {

using ProgramRun = std::function<int(Program&)>;

// Where a companion of this binary (the window's program, the terminal's
// module) may be: beside it (a build tree), then where the install put it
// relative to this binary's folder, then where it was configured to go;
// never on PATH.
std::vector<std::string> companionPaths(const std::string& name)
{
    // The kernel's link names this binary's own path, links resolved.
    char self[4096];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self);
    std::string folder = length > 0 ? std::string(self, static_cast<std::size_t>(length)) : std::string();
    folder.erase(folder.rfind('/') + 1);
    std::vector<std::string> paths;
    for (const std::string& path : {folder + name, folder + PBOND_LIBEXEC_FROM_BIN + name,
                                    std::string(PBOND_LIBEXEC_DIR) + name}) {
        if (path.front() == '/') {
            paths.push_back(path);
        }
    }
    return paths;
}

// The terminal's module, loaded; null, said on standard error, where it is
// missing or cannot be loaded.
const TerminalModule* loadTerminalModule()
{
    std::string tried;
    for (const std::string& path : companionPaths(terminalModuleFile)) {
        if (access(path.c_str(), R_OK) != 0) {
            tried += "\n  " + path;
            continue;
        }
        void* module = dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL); // bound as used, as a linked library is
        const auto entry =
            module != nullptr ? reinterpret_cast<TerminalModuleEntry>(dlsym(module, terminalModuleSymbol)) : nullptr;
        if (entry == nullptr) {
            const char* reason = dlerror();
            std::fprintf(stderr, "pbond: cannot load the terminal's module %s: %s\n", path.c_str(),
                         reason != nullptr ? reason : "no entry point");
            return nullptr;
        }
        return entry();
    }
    std::fprintf(stderr,
                 "pbond: the terminal's module %s is missing (build or install it with pbond); looked for:%s\n",
                 terminalModuleFile, tried.c_str());
    return nullptr;
}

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
    std::string tried;
    for (const std::string& program : companionPaths("pbond-window")) {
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
    const TerminalModule* terminal = loadTerminalModule();
    if (terminal == nullptr) {
        return 1;
    }
    // What the terminal is and can do, or why pbond cannot use it.
    std::string fault;
    FrontEnd* const frontEnd = terminal->start(themeColours, fault);
    if (frontEnd == nullptr) {
        std::fprintf(stderr, "%s\n", fault.c_str());
        return 1;
    }
    SoundPlayer sound;
    if (!quiet) {
        sound.start(); // the first click starts its thread and the device
    }
    auto program = std::make_unique<Program>(*frontEnd, quiet ? nullptr : &sound);
    // A stop signal ends a long read at once, not only a wait for a key.
    static const TerminalModule* running = nullptr; // for the reader's plain function
    running = terminal;
    program->files.reader.stopRequested = [] { return running->stopSignal() != 0; };
    const int status = run(*program);
    terminal->stop(frontEnd);
    // The click of the last key is heard whole, as the PC's speaker gave it.
    sound.finish();
    program.reset();
    terminal->destroy(frontEnd);

    // Ended by a stop signal: now that the terminal is back, end the way the
    // signal would have, so the caller sees it.
    if (const int signal = terminal->stopSignal(); signal != 0) {
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        return 128 + signal;
    }
    return status;
}

// Runs the command line on the standard streams. They are made here, only
// for a command, the help or a usage error, and not by <iostream> at every
// start: a stream's locale costs the full screen half a megabyte of memory.
// Each writes through its C stream, as std::cin, std::cout and std::cerr do.
int runCommand(std::span<const char* const> words, ScreenSettings& settings)
{
    __gnu_cxx::stdio_sync_filebuf<char> input(stdin);
    __gnu_cxx::stdio_sync_filebuf<char> output(stdout);
    __gnu_cxx::stdio_sync_filebuf<char> errors(stderr);
    std::istream in(&input);
    std::ostream out(&output);
    std::ostream err(&errors);
    err.setf(std::ios_base::unitbuf);
    return runCommandLine(words, settings, in, out, err);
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
    const std::span<const char* const> words(argv + 1, static_cast<std::size_t>(argc - 1));
    if (!onlyScreenArguments(words, settings)) {
        const int commandStatus = runCommand(words, settings);
        if (commandStatus >= 0) {
            return commandStatus;
        }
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
