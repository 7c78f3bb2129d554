#pragma once
// The commands of pbond's command line, each declared once (see
// cli/options.h): pbond itself first, then its subcommands. A new subcommand
// is one more entry in the table in command_table.cpp, with its options, and
// its run function beside the others.

#include <iosfwd>
#include <span>
#include <string_view>

#include "cli/options.h"

std::span<const CommandDeclaration> commandTable();
// A command by its name ("" for pbond itself), or null.
const CommandDeclaration* findCommand(std::string_view name);

// "usage: " and the command's forms, each within 80 columns.
void printUsageLines(std::ostream& out, const CommandDeclaration& command);
// "usage: ...", the command's summary and its options.
void printCommandHelp(std::ostream& out, const CommandDeclaration& command);
// pbond --help and pbond help: every form of every command, pbond's own
// options and each command's line.
void printOverview(std::ostream& out);
// The man page's SYNOPSIS section, in its scdoc markup, from the same table.
std::string manSynopsis();
