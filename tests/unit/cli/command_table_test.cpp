// The declarations the parser, the help and the man page are made from.

#include "cli/command_table.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>

namespace {

// Every option a form names is declared, and every declared option is in
// some form of its command: the synopsis cannot leave one out.
TEST(CommandTable, FormsAndOptionsAgree)
{
    for (const CommandDeclaration& command : commandTable()) {
        std::set<std::string> inForms;
        for (const std::string_view form : command.forms) {
            std::istringstream words{std::string(form)};
            for (std::string word; words >> word;) {
                const std::size_t from = word.find_first_not_of('[');
                word = word.substr(from, word.find_last_not_of(']') - from + 1);
                if (word.starts_with("--") && word != "--help") {
                    inForms.insert(word);
                }
            }
        }
        std::set<std::string> declared;
        for (const OptionDeclaration& option : command.options) {
            declared.insert(std::string(option.name));
            EXPECT_EQ(option.kind == ValueKind::none || option.kind == ValueKind::choice, option.argument.empty())
                << option.name << ": a value needs its argument's name, a flag none";
        }
        EXPECT_EQ(inForms, declared) << "pbond " << command.name;
        if (!command.name.empty()) {
            EXPECT_NE(command.run, nullptr) << command.name;
        }
    }
}

// The man page's SYNOPSIS is the table's, word for word.
TEST(CommandTable, ManPageSynopsisIsTheTables)
{
    std::ifstream page(PBOND_SOURCE_DATA_DIR "/../docs/pbond.1.scd");
    ASSERT_TRUE(page) << "no docs/pbond.1.scd";
    const std::string text{std::istreambuf_iterator<char>(page), std::istreambuf_iterator<char>()};
    const std::size_t start = text.find("# SYNOPSIS\n\n");
    ASSERT_NE(start, std::string::npos);
    const std::size_t from = start + std::string("# SYNOPSIS\n\n").size();
    const std::size_t to = text.find("\n# ", from);
    EXPECT_EQ(text.substr(from, to - from), manSynopsis()) << "write this into the SYNOPSIS of docs/pbond.1.scd";
}

TEST(CommandTable, OverviewListsEveryOptionAndCommand)
{
    std::ostringstream out;
    printOverview(out);
    for (const CommandDeclaration& command : commandTable()) {
        EXPECT_NE(out.str().find("pbond " + std::string(command.name)), std::string::npos) << command.name;
        for (const OptionDeclaration& option : command.options) {
            EXPECT_NE(out.str().find(optionWithArgument(option)), std::string::npos) << option.name;
        }
    }
    // Every help fits an 80-column terminal.
    for (const CommandDeclaration& command : commandTable()) {
        printCommandHelp(out, command);
    }
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) {
        EXPECT_LE(line.size(), 80u) << line;
    }
}

} // namespace
