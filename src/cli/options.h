#pragma once
// The command line's one parser: every command (pbond itself and each
// subcommand) is declared once, with its options, and that declaration is
// all the parsing, the help and the man page's synopsis are made from.

#include <iosfwd>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// What an option's value must be; the parser checks it where it is taken, so
// a command only ever sees values of the right shape.
enum class ValueKind {
    none,   // a flag
    text,   // anything
    path,   // a file or folder: not empty; "-" where the command says so
    choice, // one of `choices`
    date,   // a calendar date Y-M-D (2024-3-1 or 2024-03-01)
    month,  // a month of a year Y-M (2024-3 or 2024-03)
    day,    // a day of the month, 1 to 31
    figure, // a number in the table's decimal form
};

struct OptionDeclaration {
    std::string_view name;     // "--table"
    std::string_view argument; // "FILE" in the help; empty for a flag
    ValueKind kind = ValueKind::none;
    std::string_view help; // its lines in the help, '\n' between them
    std::span<const std::string_view> choices{};
    bool required = false;
    // Options of the same nonzero group go one at a time.
    int group = 0;
    // May be given more than once (--source NAME=URL for each series).
    bool repeats = false;
};

struct ParsedOptions;
struct ScreenSettings;

// What a command writes to, and what it leaves for the one who runs it.
struct CommandIo {
    std::ostream& out;
    std::ostream& err;
    // The table file a command replaced, if any: its output failing later
    // must not read as "nothing changed".
    std::string savedTable;
    // Standard input, for "-".
    std::istream* in = nullptr;
    // Where a command that asks for a screen (backtest --chart) says so; it
    // then returns -1.
    ScreenSettings* screen = nullptr;
    // Standard error as it is, unescaped: only for what pbond draws itself
    // (a progress line's carriage return), never for outside text.
    std::ostream* rawErr = nullptr;
};

using CommandRun = int (*)(const ParsedOptions& options, CommandIo& io);

struct CommandDeclaration {
    std::string_view name; // empty for pbond itself
    // The forms of its synopsis after "pbond NAME", each naming options by
    // name only ("[--json | --csv] [--table]"); the arguments come from the
    // options' declarations.
    std::span<const std::string_view> forms;
    std::string_view brief;   // its line in the overview
    std::string_view summary; // the paragraph under its usage
    std::span<const OptionDeclaration> options;
    std::string_view operand; // "COMMAND" where it takes one word, else empty
    CommandRun run = nullptr;
};

struct ParsedOptions {
    const CommandDeclaration* command = nullptr;
    std::vector<std::pair<const OptionDeclaration*, std::string>> given;
    std::vector<std::string> operands;
    bool help = false;

    bool has(std::string_view name) const;
    // The value given, or null.
    const std::string* value(std::string_view name) const;
    // Every value given, in order (an option that repeats).
    std::vector<std::string> values(std::string_view name) const;
};

// Parses `arguments` (the words after the command's name) against the
// command. `stopAtOperand`: the first word that is not an option ends the
// parse and is left, with everything after it, in `operands` (pbond's own
// options, before a subcommand's name). False with `problem` set when the
// words do not fit the declaration.
bool parseOptions(const CommandDeclaration& command, std::span<const char* const> arguments, bool stopAtOperand,
                  ParsedOptions& parsed, std::string& problem);

// The synopsis lines of a command ("pbond table [--json | --csv] [--table
// FILE]"), plain or in the man page's markup.
std::vector<std::string> usageLines(const CommandDeclaration& command);
std::vector<std::string> manSynopsisLines(const CommandDeclaration& command);
// The option list of the help: each option with its argument, its help
// beside it.
std::string optionList(const CommandDeclaration& command);
// "--colours=pc|terminal" or "--table FILE".
std::string optionWithArgument(const OptionDeclaration& option);
