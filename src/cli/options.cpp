/*
 * Reads a command's arguments against its declaration and writes usage text from the same
 * declaration, so the two can't drift apart. parseOptions turns the declaration into a getopt_long
 * table, checks each value as it comes, and last checks the options as a whole; its first
 * complaint ends the parse. The results point back into the declaration, which must outlive them.
 * The usage and manual lines share one walk over the command's forms and differ only in how a word
 * is rendered.
 */
#include "cli/options.h"

#include <getopt.h>

#include <algorithm>
#include <cstring>
#include <ostream>

#include "common/date_text.h"
#include "market/outside_text.h"

namespace {

// getopt_long's code for the option at index k of a declaration; 'h' is
// --help, 1 an operand (in the order given), '?' and ':' its complaints.
constexpr int firstOptionCode = 256;

std::string quoted(std::string_view text)
{
    return "\"" + std::string(text) + "\"";
}

// `last` stands before the final word and `between` before the others, so a, b, c with ", " and "
// or " give "a, b or c". Two words get only `last`, a single one neither.
std::string joined(std::span<const std::string_view> words, std::string_view between, std::string_view last)
{
    std::string text;
    for (std::size_t k = 0; k < words.size(); ++k) {
        text += k == 0 ? "" : (k + 1 == words.size() ? last : between);
        text += words[k];
    }
    return text;
}

std::string optionNames(const CommandDeclaration& command)
{
    std::string names;
    for (const OptionDeclaration& option : command.options) {
        names += std::string(option.name) + ", ";
    }
    return names + "--help";
}

// An empty problem means none and must stay empty: with the name in front it would count as a
// complaint.
std::string prefixed(const std::string& name, const std::string& problem)
{
    return problem.empty() ? problem : name + ": " + problem;
}

// The problem with a value of the right option, or empty.
std::string valueProblem(const OptionDeclaration& option, const std::string& value)
{
    const std::string name(option.name);
    switch (option.kind) {
    case ValueKind::none:
    case ValueKind::text:
        return {};
    case ValueKind::path:
        return value.empty()
                   ? name + " needs a " + (option.argument == "DIR" ? "folder" : "file") + ", not an empty text"
                   : std::string();
    case ValueKind::choice:
        if (std::find(option.choices.begin(), option.choices.end(), value) != option.choices.end()) {
            return {};
        }
        return name + " must be " + joined(option.choices, ", ", " or ") + ", not " + quoted(value);
    case ValueKind::date:
        return prefixed(name, dateProblem(readYearMonthDay(value), value, "date Y-M-D"));
    case ValueKind::month:
        return prefixed(name, dateProblem(readYearMonth(value), value, "month YYYY-MM"));
    case ValueKind::day: {
        long day = 0;
        std::string ignored;
        // The reader's own message is dropped for one that names the range; only its yes or no is
        // used.
        return readWholeNumber(value, 1, 31, day, ignored) ? std::string()
                                                           : name + ": " + quoted(value) + " is not a day from 1 to 31";
    }
    case ValueKind::figure: {
        Decimal figure;
        std::string problem;
        return readFigure(value, figure, problem) ? std::string() : name + ": " + problem;
    }
    }
    return {};
}

// The declared options a word could be short for, as getopt_long takes
// unique abbreviations.
std::vector<std::string_view> startingWith(const CommandDeclaration& command, std::string_view word)
{
    std::vector<std::string_view> names;
    for (const OptionDeclaration& option : command.options) {
        if (option.name.starts_with(word)) {
            names.push_back(option.name);
        }
    }
    return names;
}

std::string unknownOption(const CommandDeclaration& command, std::string_view word)
{
    // Cuts off a value given with =, so "--fr=x" is looked up as "--fr". The size test below
    // leaves out a bare "--", which every option starting with two dashes would match.
    const std::string_view name = word.substr(0, word.find('='));
    if (name.starts_with("--") && name.size() > 2) {
        // Two or more matches mean the abbreviation was ambiguous, and the message lists the
        // candidates instead of calling the option unknown.
        if (const auto names = startingWith(command, name); names.size() > 1) {
            return quoted(word) + " could be " + joined(names, ", ", " or ");
        }
    }
    return "unknown option " + quoted(word) + " (the options: " + optionNames(command) + ")";
}

// A word of a form: brackets and bars around an option's name, a word in
// capitals or a command's name.
struct FormWord {
    std::string before;
    std::string core;
    std::string after;
};

// Peels off square brackets only, so "[--only]" splits into "[", "--only" and "]". A bar standing
// as its own word stays in the core.
FormWord splitWord(std::string_view word)
{
    FormWord w;
    while (!word.empty() && word.front() == '[') {
        w.before += '[';
        word.remove_prefix(1);
    }
    while (!word.empty() && word.back() == ']') {
        w.after += ']';
        word.remove_suffix(1);
    }
    w.core = word;
    return w;
}

// Needs the full name, unlike startingWith. The pointer leads into the declaration; null means the
// word is no option, which the renderers rely on.
const OptionDeclaration* findOption(const CommandDeclaration& command, std::string_view name)
{
    for (const OptionDeclaration& option : command.options) {
        if (option.name == name) {
            return &option;
        }
    }
    return nullptr;
}

std::vector<std::string_view> words(std::string_view text)
{
    std::vector<std::string_view> out;
    std::size_t from = 0;
    while (from < text.size()) {
        const std::size_t space = std::min(text.find(' ', from), text.size());
        // Skips the empty piece between two blanks in a row, so extra spacing in a form does no
        // harm.
        if (space > from) {
            out.push_back(text.substr(from, space - from));
        }
        from = space + 1;
    }
    return out;
}

// Each form as its words, rendered by `render(core, option)`.
template <class Render> std::vector<std::string> renderForms(const CommandDeclaration& command, Render render)
{
    std::vector<std::string> lines;
    for (const std::string_view form : command.forms) {
        std::string line = render("pbond", nullptr);
        if (!command.name.empty()) {
            line += " " + render(command.name, nullptr);
        }
        for (const std::string_view word : words(form)) {
            const FormWord w = splitWord(word);
            const OptionDeclaration* option = findOption(command, w.core);
            // The rendered option brings its argument along inside the brackets, so a form names
            // the option alone. For one that repeats, the dots follow the closing bracket, as in
            // "[--name ARG]...".
            line += " " + w.before + render(w.core, option) + w.after;
            if (option != nullptr && option->repeats) {
                line += "...";
            }
        }
        lines.push_back(line);
    }
    return lines;
}

// Asks only that no lower-case letter occurs, so digits and signs pass as well; manSynopsisLines
// therefore has to deal with "|" before it calls this.
bool allCapitals(std::string_view word)
{
    return !word.empty() && std::none_of(word.begin(), word.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

} // namespace

// An option that takes no value is stored with an empty text, so being given shows in the pointer
// and not in the text.
bool ParsedOptions::has(std::string_view name) const
{
    return value(name) != nullptr;
}

// Gives the first value if the option was repeated; values() gives them all, in the order given.
// The pointer leads into `given` and holds only while that list is unchanged.
const std::string* ParsedOptions::value(std::string_view name) const
{
    for (const auto& [option, text] : given) {
        if (option->name == name) {
            return &text;
        }
    }
    return nullptr;
}

std::vector<std::string> ParsedOptions::values(std::string_view name) const
{
    std::vector<std::string> found;
    for (const auto& [option, text] : given) {
        if (option->name == name) {
            found.push_back(text);
        }
    }
    return found;
}

std::string optionWithArgument(const OptionDeclaration& option)
{
    if (option.kind == ValueKind::choice) {
        return std::string(option.name) + "=" + joined(option.choices, "|", "|");
    }
    return std::string(option.name) + (option.argument.empty() ? "" : " " + std::string(option.argument));
}

namespace {

// The words as getopt_long takes them: writable copies after a program
// name, and the declaration's options as its table.
struct GetoptInput {
    // argv points into these strings, and the table points into longNames. Neither list may grow,
    // nor the struct be copied, once prepareGetopt has filled it.
    std::vector<std::string> copies;
    std::vector<char*> argv;
    std::vector<std::string> longNames;
    std::vector<option> table;
};

void prepareGetopt(const CommandDeclaration& command, std::span<const char* const> arguments, GetoptInput& in)
{
    in.copies = {"pbond"};
    in.copies.insert(in.copies.end(), arguments.begin(), arguments.end());
    // Runs only after all words are in, since adding another could move the strings and leave the
    // pointers dangling.
    for (std::string& word : in.copies) {
        in.argv.push_back(word.data());
    }
    in.argv.push_back(nullptr);
    // Needed for correctness, not speed: a short string keeps its characters inside the object, so
    // if the vector moved its strings, the c_str() pointers already in the table would dangle.
    in.longNames.reserve(command.options.size() + 1);
    for (std::size_t k = 0; k < command.options.size(); ++k) {
        const OptionDeclaration& declared = command.options[k];
        // getopt_long wants names without the leading dashes, so each declared name must begin
        // with "--".
        in.longNames.emplace_back(declared.name.substr(2));
        // The code carries the option's index: the first option gets 256, the third 258. Starting
        // above the range of a char keeps these codes apart from 'h', 1, ':' and '?'.
        in.table.push_back({in.longNames.back().c_str(),
                            declared.kind == ValueKind::none ? no_argument : required_argument, nullptr,
                            firstOptionCode + static_cast<int>(k)});
    }
    in.table.push_back({"help", no_argument, nullptr, 'h'});
    in.table.push_back({nullptr, 0, nullptr, 0});
}

// getopt_long's complaint (':' or '?') in words; `word` is the one it was at.
std::string getoptComplaint(const CommandDeclaration& command, int code, const char* word)
{
    // The only short option, -h, takes no value, so a missing value belongs to a declared long
    // option, and optopt holds its code. Subtracting 256 gives the index.
    if (code == ':') {
        const OptionDeclaration& option = command.options[static_cast<std::size_t>(optopt - firstOptionCode)];
        return std::string(option.name) + " needs a value (" +
               (option.kind == ValueKind::choice ? joined(option.choices, ", ", " or ")
                                                 : std::string(option.argument)) +
               ")";
    }
    // For '?', optopt tells the cases apart: a declared option's code means it was given a value
    // it doesn't take, a character means an unknown short option, and 0 means a long name that is
    // unknown or ambiguous.
    if (optopt >= firstOptionCode) {
        return std::string(command.options[static_cast<std::size_t>(optopt - firstOptionCode)].name) +
               " takes no value";
    }
    // A plain -h is valid and never complained of, so 'h' here comes from --help=something. This
    // has to be tested before the unknown short options below.
    if (optopt == 'h') {
        return "--help takes no value";
    }
    if (optopt != 0) {
        return "unknown option \"-" + std::string(1, static_cast<char>(optopt)) +
               "\" (the options: " + optionNames(command) + ")";
    }
    return unknownOption(command, word);
}

// What the options given break of the declaration as a whole: one required
// and missing, two of a group, an operand too many.
std::string declarationProblem(const CommandDeclaration& command, const ParsedOptions& parsed, bool stopAtOperand)
{
    for (const OptionDeclaration& option : command.options) {
        if (option.required && !parsed.has(option.name)) {
            return std::string(option.name) + " is missing";
        }
    }
    for (const auto& [a, valueA] : parsed.given) {
        for (const auto& [b, valueB] : parsed.given) {
            // Comparing the declarations' addresses lets one option repeat without clashing with
            // itself. Group 0 means no group. The message names the whole group, not just the two
            // that were given.
            if (a != b && a->group != 0 && a->group == b->group) {
                std::vector<std::string_view> names;
                for (const OptionDeclaration& option : command.options) {
                    if (option.group == a->group) {
                        names.push_back(option.name);
                    }
                }
                return joined(names, ", ", " and ") + " go one at a time";
            }
        }
    }
    const std::size_t allowed = command.operand.empty() ? 0 : 1;
    // When parsing stops at the first operand, everything from there on lands in the operands, so
    // their number isn't limited here.
    if (!stopAtOperand && parsed.operands.size() > allowed) {
        return "unexpected argument " + quoted(parsed.operands[allowed]);
    }
    return {};
}

} // namespace

// On false, `problem` says why and `parsed` holds only what was read up to then. As getopt_long
// works through globals, two parses must not run at the same time.
bool parseOptions(const CommandDeclaration& command, std::span<const char* const> arguments, bool stopAtOperand,
                  ParsedOptions& parsed, std::string& problem)
{
    parsed = ParsedOptions{};
    parsed.command = &command;
    // getopt_long permutes its words and keeps its place in globals: it gets
    // a copy, and starts afresh (optind 0) every time.
    GetoptInput in;
    prepareGetopt(command, arguments, in);

    // '+': stop at the first operand; '-': hand operands back in place, so
    // options may come anywhere (whatever POSIXLY_CORRECT says). ':': report a
    // missing value apart from an unknown option.
    const char* shortOptions = stopAtOperand ? "+:h" : "-:h";
    const int argc = static_cast<int>(in.copies.size());
    // Silences getopt_long's own messages; the caller gets the wording in `problem` instead.
    opterr = 0;
    optind = 0;
    problem.clear();
    for (;;) {
        // Remembers the word about to be read, which is word 1 on the first call, while optind is
        // still 0. getopt_long moves optind past a finished word but leaves it within a cluster of
        // short options, so the larger of this and optind - 1 below finds the word at fault. For
        // "--bad" as word 2, optind becomes 3 and both give 2.
        const int previous = optind == 0 ? 1 : optind;
        const int code = getopt_long(argc, in.argv.data(), shortOptions, in.table.data(), nullptr);
        if (code == -1) {
            break;
        }
        if (code == 'h') {
            parsed.help = true;
        } else if (code == 1) {
            parsed.operands.emplace_back(optarg);
        } else if (code == ':' || code == '?') {
            problem = getoptComplaint(command, code, in.argv[static_cast<std::size_t>(std::max(previous, optind - 1))]);
            return false;
        } else {
            const OptionDeclaration& option = command.options[static_cast<std::size_t>(code - firstOptionCode)];
            if (parsed.has(option.name) && !option.repeats) {
                problem = std::string(option.name) + " given twice";
                return false;
            }
            // optarg is null for an option without a value, and a string must not be built from
            // null.
            const std::string value = option.kind == ValueKind::none ? std::string() : std::string(optarg);
            // A bad value ends the parse at once, even when --help is also given; help only spares
            // the check of the declaration as a whole further down.
            if (problem = valueProblem(option, value); !problem.empty()) {
                return false;
            }
            parsed.given.emplace_back(&option, value);
        }
    }
    // Collects what getopt_long left unread: the words after "--", or, when stopping at the first
    // operand, that operand and all that follows.
    for (int k = optind; k < argc; ++k) {
        parsed.operands.emplace_back(in.copies[static_cast<std::size_t>(k)]);
    }
    if (parsed.help) {
        return true; // asked for help: the rest need not fit
    }
    problem = declarationProblem(command, parsed, stopAtOperand);
    return problem.empty();
}

std::vector<std::string> usageLines(const CommandDeclaration& command)
{
    return renderForms(command, [](std::string_view core, const OptionDeclaration* option) {
        return option != nullptr ? optionWithArgument(*option) : std::string(core);
    });
}

std::vector<std::string> manSynopsisLines(const CommandDeclaration& command)
{
    // scdoc: names and options in bold, what the user fills in underlined.
    return renderForms(command, [](std::string_view core, const OptionDeclaration* option) {
        if (option != nullptr) {
            if (option->kind == ValueKind::choice) {
                // The bold is closed and opened again around each bar, so the bars stay plain: an
                // option --x with choices a and b gives "*--x=a*|*b*".
                return "*" + std::string(option->name) + "=" + joined(option->choices, "*|*", "*|*") + "*";
            }
            return "*" + std::string(option->name) + "*" +
                   (option->argument.empty() ? "" : " _" + std::string(option->argument) + "_");
        }
        if (core == "|") {
            return std::string(core);
        }
        return allCapitals(core) ? "_" + std::string(core) + "_" : "*" + std::string(core) + "*";
    });
}

std::string optionList(const CommandDeclaration& command)
{
    // A first pass finds the widest left column, so every help text starts at the same place. The
    // --help line counts too, as it is written by the same lambda, and a left text wider than
    // `width` would make its padding wrap around.
    std::size_t width = 0;
    for (const OptionDeclaration& option : command.options) {
        width = std::max(width, optionWithArgument(option).size());
    }
    width = std::max<std::size_t>(width, std::strlen("--help, -h")) + 2;
    std::string text;
    const auto line = [&text, width](const std::string& left, std::string_view help) {
        std::string_view rest = help;
        std::string margin = "  " + left + std::string(width - left.size(), ' ');
        // Each line feed in a help text starts a new line, indented to where the first began. If
        // the widest option takes 18 characters, width is 20 and the margin is 22 blanks. An empty
        // help text still gets its one line.
        for (;;) {
            const std::size_t end = std::min(rest.find('\n'), rest.size());
            text += margin + std::string(rest.substr(0, end)) + "\n";
            if (end >= rest.size()) {
                break;
            }
            rest.remove_prefix(end + 1);
            margin = std::string(width + 2, ' ');
        }
    };
    for (const OptionDeclaration& option : command.options) {
        line(optionWithArgument(option), option.help);
    }
    line("--help, -h", "show this help and exit");
    return text;
}
