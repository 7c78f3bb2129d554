// pbond: the program's entry point. It checks the command line and that it
// runs on a terminal, takes the terminal over and runs the program on it.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <span>
#include <string>
#include <unistd.h>

#include "cli/command_line.h"
#include "frontend/terminal/terminal_front_end.h"
#include "shell/main_menu.h"
#include "shell/program.h"
#include "sound/sound_player.h"

namespace {

constexpr const char* usageLine =
    "usage: pbond [--window [--scale=integer] [--folder=DIR]] [--quiet] [--colours=pc|terminal]\n"
    "             [--help | --version]\n"
    "       pbond COMMAND ...   (forecast, price, import, table; pbond help)\n";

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
                "  --scale=integer  the window's picture at whole multiples only\n"
                "  --folder=DIR  the window works in DIR (made if missing), not here\n"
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

// pbond --window: the window is a program of its own, pbond-window, run in
// this one's place with the same arguments, so that no other start of pbond
// loads SDL2. It is looked for beside this binary (a build tree), then where
// the install put it relative to this binary's folder, then where it was
// configured to go; never on PATH.
[[noreturn]] void runWindow(char** argv)
{
#ifdef PBOND_WITH_WINDOW
    std::string folder;
    if (char* self = realpath("/proc/self/exe", nullptr); self != nullptr) {
        folder = self;
        std::free(self);
        folder.erase(folder.rfind('/') + 1);
    }
    const std::string candidates[] = {folder + "pbond-window", folder + PBOND_WINDOW_PROGRAM_FROM_BIN,
                                      PBOND_WINDOW_PROGRAM};
    for (const std::string& program : candidates) {
        if (program.front() == '/' && access(program.c_str(), X_OK) == 0) {
            execv(program.c_str(), argv);
        }
    }
    std::fprintf(stderr, "pbond: the window's program is missing: %s\n", PBOND_WINDOW_PROGRAM);
#else
    (void)argv;
    std::fprintf(stderr, "pbond: this build has no window (built without SDL2)\n");
#endif
    std::exit(1);
}

} // namespace

int main(int argc, char** argv)
{
    // pbond COMMAND ...: a subcommand, which never takes the terminal over.
    if (argc >= 2 && isSubcommandWord(argv[1])) {
        return runSubcommand(std::span<const char* const>(argv + 1, static_cast<std::size_t>(argc - 1)), std::cout,
                             std::cerr);
    }
    // pbond --window ...: the window takes all the arguments and checks them.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--window") == 0) {
            runWindow(argv);
        }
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
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--quiet") == 0 && !quiet) {
            quiet = true;
        } else {
            std::fprintf(stderr, "%s", usageLine);
            return 2;
        }
    }
    if (isatty(STDIN_FILENO) == 0 || isatty(STDOUT_FILENO) == 0) {
        std::fprintf(stderr, "pbond: needs a terminal: standard input and output must both be one\n");
        return 1;
    }

    SoundPlayer sound;
    TerminalFrontEnd frontEnd;
    if (themeColours >= 0) {
        frontEnd.useThemeColours(themeColours == 1);
    }
    if (!frontEnd.start()) {
        const char* type = getenv("TERM");
        if (type == nullptr || *type == '\0') {
            std::fprintf(stderr, "pbond: cannot use this terminal: TERM is not set, so its type is unknown\n");
        } else {
            std::fprintf(stderr, "pbond: cannot use this terminal (TERM=%s): unknown, or no cursor movement\n", type);
        }
        return 1;
    }
    if (!quiet) {
        sound.start(); // opens the device on a thread of its own
        frontEnd.playTonesOn(&sound);
    }
    auto program = std::make_unique<Program>(frontEnd);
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
