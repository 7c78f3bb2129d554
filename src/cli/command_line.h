#pragma once
// pbond COMMAND ...: the subcommands, which run the screens' own code on a
// machine nobody sees and print what it drew, or the same figures as JSON or
// CSV. Nothing is read from the keyboard.

#include <functional>
#include <iosfwd>
#include <span>

struct Program;

// Whether the first argument names a subcommand (or is meant to: any word
// that is not an option), so main hands the whole command line over.
bool isSubcommandWord(const char* argument);

// Runs `pbond COMMAND ...` (arguments after the program's name) and returns
// the exit status: 0 done, 1 the work failed (one line on err), 2 a usage
// error.
int runSubcommand(std::span<const char* const> arguments, std::ostream& out, std::ostream& err);

// How a command shows a screen of the full-screen program (backtest
// --chart): main hands in one that runs `screen` on a program in the
// terminal, or in the window when `window` is set, and returns the exit
// status. Without one, such a command says it cannot.
using ScreenRunner = std::function<int(bool window, const std::function<void(Program&)>& screen)>;
int runSubcommand(std::span<const char* const> arguments, std::ostream& out, std::ostream& err,
                  const ScreenRunner& screens);
