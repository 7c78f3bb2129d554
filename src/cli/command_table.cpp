/*
 * Holds the one table of pbond and its subcommands, and prints the usage, the help and the man
 * page's synopsis from it. The option arrays and form strings stand first because the entries of
 * commands refer to them; an entry ties a name to its forms, texts, options and run function.
 * findCommand and commandTable hand out that table itself, which lasts as long as the program.
 * Usage lines go from usageLines through printUsage to printForm, which folds them for the
 * terminal, while manSynopsis joins its own lines unfolded. The entry for pbond itself has to stay
 * first, since printOverview takes its options from commands[0].
 */
#include "cli/command_table.h"

#include <algorithm>
#include <array>
#include <ostream>
#include <string>

#include "cli/commands.h"

namespace {

using Forms = std::array<std::string_view, 3>;

constexpr std::array<std::string_view, 2> colourChoices{"pc", "terminal"};
constexpr std::array<std::string_view, 2> scaleChoices{"sharp", "integer"};

// One declaration shared by pbond itself, import and table, so that the three helps keep the same
// words.
constexpr OptionDeclaration noLockOption{
    "--no-lock", "", ValueKind::none,
    "go on where the table's folder cannot be locked;\nanother pbond may then write the table at once, and an\nedit be lost"};

// The size is written out by hand: one entry too many does not compile, but a size larger than the
// list would leave empty declarations at its end. The same holds for the other arrays here.
constexpr std::array<OptionDeclaration, 7> programOptions{{
    {"--window", "", ValueKind::none,
     "in a window of its own, drawn as a VGA screen (no\nterminal needed; Alt+Enter toggles full screen)"},
    {"--scale", "", ValueKind::choice,
     "with --window: sharp at any size (sharp, the default),\nor whole multiples only, pixels repeated (integer)",
     scaleChoices},
    {"--folder", "DIR", ValueKind::path, "with --window: work in DIR (made if missing), not here"},
    {"--quiet", "", ValueKind::none, "no key clicks: plays nothing, opens no sound device\n(also PBOND_QUIET=1)"},
    {"--colours", "", ValueKind::choice,
     "the PC's own 16 colours (pc, the default) or the\nterminal theme's (also PBOND_COLOURS=terminal)", colourChoices},
    noLockOption,
    {"--version", "", ValueKind::none, "show the version and exit"},
}};
// The terminal and the window have a form each: --colours stands only in the first, --scale and
// --folder only with --window. Nothing ties these strings to programOptions when compiling, so an
// option added there needs its place in a form too. --help stands only here, without a declaration
// in programOptions.
constexpr std::array<std::string_view, 3> programForms{"[--quiet] [--colours] [--no-lock]",
                                                       "--window [--quiet] [--scale] [--folder] [--no-lock]",
                                                       "--help | --version"};

constexpr OptionDeclaration tableOption{"--table", "FILE", ValueKind::path,
                                        "the market table file (default pbond.dat)"};
// Shared by forecast, price and fit. Backtest and table declare a --json of their own, because
// there it is one of several output forms and carries a group number.
constexpr OptionDeclaration jsonOption{"--json", "", ValueKind::none, "one JSON object instead of the screen's lines"};

constexpr OptionDeclaration coefficientsOption{
    "--coefficients", "FILE", ValueKind::path,
    "both models' coefficients from pbond fit --save, in\nplace of the fixed ones"};

constexpr std::array<OptionDeclaration, 3> forecastOptions{{jsonOption, tableOption, coefficientsOption}};
constexpr std::array<std::string_view, 1> forecastForms{"[--json] [--table] [--coefficients]"};

// Fields are given by position, so the empty {} fills the place of the choices to reach the true
// after it. That true marks the four options that stand without brackets in priceForms.
constexpr std::array<OptionDeclaration, 5> priceOptions{{
    {"--maturity", "Y-M-D", ValueKind::date, "the maturity date", {}, true},
    {"--coupon", "PCT", ValueKind::figure, "the coupon yield, in percent", {}, true},
    {"--today", "Y-M-D", ValueKind::date, "today's date", {}, true},
    {"--yield", "PCT", ValueKind::figure, "the market yield, in percent", {}, true},
    jsonOption,
}};
constexpr std::array<std::string_view, 1> priceForms{"--maturity --coupon --today --yield [--json]"};

constexpr std::array<std::string_view, 2> dateOrderChoices{"mdy", "dmy"};
// Shared by the four commands that read series files: import, backtest, series and fit. The order
// matters for a date such as 03/04, which is March 4 under mdy and April 3 under dmy.
constexpr OptionDeclaration dateOrderOption{
    "--date-order", "", ValueKind::choice,
    "slash dates in the series files are month first (mdy)\nor day first (dmy), where a file does not show which",
    dateOrderChoices};

// An option's name has its meaning only within its command: --from is a folder here, a month in
// backtest and fit, and a day in fetch. So --from and --series are declared anew instead of taken
// from the shared ones, and --table has its own text because of the "-" it accepts.
constexpr std::array<OptionDeclaration, 7> importOptions{{
    {"--left", "", ValueKind::none, "only the present column, from holt1.txt"},
    {"--from", "DIR", ValueKind::path, "where the report files are (default the current\ndirectory)"},
    {"--series", "DIR", ValueKind::path, "instead, the folder of series files (bond30.csv or\nDGS30.csv, ...)"},
    {"--as-of", "Y-M-D", ValueKind::date, "with --series: the table's date"},
    dateOrderOption,
    {"--table", "FILE", ValueKind::path,
     "the market table file (default pbond.dat; - writes it\nto standard output "
     "instead of printing it)"},
    noLockOption,
}};
// Two ways to fill the table, one form each. --series and --as-of stand without brackets in the
// second, yet importOptions does not mark them with true, as the first form does without them.
constexpr std::array<std::string_view, 2> importForms{"[--left] [--from] [--table] [--no-lock]",
                                                      "--series --as-of [--date-order] [--table] [--no-lock]"};

// The months a backtest or a fit runs over.
constexpr OptionDeclaration seriesOption{
    "--series", "DIR", ValueKind::path, "the folder of series files (bond30.csv, DGS30.csv...)", {}, true};
// A month without a day; the day within it comes from dayOption, so the same day serves the whole
// range.
constexpr OptionDeclaration fromOption{"--from", "YYYY-MM", ValueKind::month, "the first month", {}, true};
constexpr OptionDeclaration toOption{"--to", "YYYY-MM", ValueKind::month, "the last month", {}, true};
constexpr OptionDeclaration dayOption{"--day", "N", ValueKind::day,
                                      "the day of each month (default 1; a shorter month's\nlast)"};

// --json, --csv and --wide carry the same number 1, matching the bars between them in
// backtestForms; --document, --svg and --chart carry none and stand beside them. That --window
// goes with --chart and --min-months with --refit is told here only by the help texts and the
// nested brackets of the form. --refit is text and not a choice because rolling=N holds a number
// that no fixed list could name.
constexpr std::array<OptionDeclaration, 17> backtestOptions{{
    seriesOption,
    fromOption,
    toOption,
    dayOption,
    dateOrderOption,
    {"--returns", "KIND", ValueKind::text,
     "what a bonds month earns: bond, a par 30-year bond\nbought that month (the default), or linear, the\n"
     "results screen's B/12 + 100 (B - A)/B"},
    {"--cost", "PCT", ValueKind::figure, "each change of a model's position costs PCT percent\nof its value"},
    {"--json", "", ValueKind::none, "one JSON object", {}, false, 1},
    {"--csv", "", ValueKind::none, "one line per month, then the skipped months", {}, false, 1},
    {"--wide", "", ValueKind::none, "the text with the month rows, past 80 columns", {}, false, 1},
    {"--document", "FILE", ValueKind::path,
     "the month rows as a document for menu entry 4 (table.dat\nin the folder pbond runs in)"},
    {"--svg", "FILE", ValueKind::path, "a picture of the yield, the forecasts and the strategies"},
    {"--chart", "", ValueKind::none, "the accuracy chart of menu entry 3 with these strategies"},
    {"--window", "", ValueKind::none, "with --chart: in a window, as pbond --window"},
    coefficientsOption,
    {"--refit", "KIND", ValueKind::text,
     "both models also re-estimated each month on the months\nbefore it: expanding (all of them) or rolling=N (the\n"
     "last N)"},
    {"--min-months", "M", ValueKind::text, "with --refit: the months a refit needs (default 36)"},
}};
// One form written as two literals that the compiler joins, so the space at the end of the first
// is what keeps --min-months and --json apart. A comma between them would make two elements and no
// longer fit the array.
constexpr std::array<std::string_view, 1> backtestForms{
    "--series --from --to [--day] [--date-order] [--returns] [--cost] [--coefficients] [--refit [--min-months]] "
    "[--json | --csv | --wide] [--document] [--svg] [--chart [--window]]"};

constexpr std::array<OptionDeclaration, 7> fitOptions{{
    seriesOption,
    fromOption,
    toOption,
    dayOption,
    dateOrderOption,
    jsonOption,
    {"--save", "FILE", ValueKind::path, "the coefficients as a file for --coefficients FILE"},
}};
constexpr std::array<std::string_view, 1> fitForms{"--series --from --to [--day] [--date-order] [--json] [--save]"};

// --load-csv shares the number 1 with --json and --csv although it has a form of its own: a run
// either reads a CSV in or prints the table in one of the two formats.
constexpr std::array<OptionDeclaration, 5> tableOptions{{
    {"--json", "", ValueKind::none, "one JSON object", {}, false, 1},
    {"--csv", "", ValueKind::none, "a header line, one line per series, then as_of,DAY,MONTH,YEAR", {}, false, 1},
    {"--load-csv",
     "FILE",
     ValueKind::path,
     "read that CSV (- for standard input) and save it as the table",
     {},
     false,
     1},
    {"--table", "FILE", ValueKind::path,
     "the market table file (default pbond.dat; with --load-csv,\n- writes it to standard output)"},
    noLockOption,
}};
constexpr std::array<std::string_view, 2> tableForms{"[--json | --csv] [--table]", "--load-csv [--table] [--no-lock]"};

// --source is the only option in these arrays with a further true after its group number, here 0;
// it goes with the help's "once for each series".
constexpr std::array<OptionDeclaration, 5> fetchOptions{{
    {"--series", "DIR", ValueKind::path, "the folder of series files to fill (made if missing)", {}, true},
    {"--from", "Y-M-D", ValueKind::date, "the first day wanted (default: a file's last day, else\nthe whole history)"},
    {"--only", "NAME,...", ValueKind::text, "only these series (bond30, bill3m, sp500, prime, yen, cad,\nnikkei, tsx)"},
    {"--source", "NAME=URL", ValueKind::text,
     "the series from this address, kept in DIR/sources.txt\nonce it worked (once for each series)", {}, false, 0,
     true},
    {"--quiet", "", ValueKind::none, "no progress (also PBOND_QUIET=1)"},
}};
constexpr std::array<std::string_view, 1> fetchForms{"--series [--from] [--only] [--source] [--quiet]"};

constexpr std::array<OptionDeclaration, 2> seriesOptions{{
    dateOrderOption,
    {"--json", "", ValueKind::none, "one JSON object"},
}};
constexpr std::array<std::string_view, 1> seriesForms{"DIR [--date-order] [--json]"};

// The bar parts two whole command lines, so the second has to spell out pbond again.
constexpr std::array<std::string_view, 1> helpForms{"[COMMAND] | pbond COMMAND --help"};

// The order here is the order in which printOverview and manSynopsis list the commands. The first
// entry, pbond itself, has an empty name and a null run function, so a caller has to test the
// pointer before calling it. Its brief and summary are empty too, as printOverview holds that
// text. A new name may have at most 10 characters, the column printOverview pads to, and nine at
// most to keep a space before the brief. The size has to grow with the list.
constexpr std::array<CommandDeclaration, 10> commands{{
    {"", programForms, "", "", programOptions, "", nullptr},
    {"forecast", forecastForms, "the two models' forecasts",
     "Both models' forecasts and holdings, as the results screen shows them.", forecastOptions, "", runForecast},
    {"price", priceForms, "a bond's prices from its yield",
     "A bond's prices from its yield, as the calculator shows them.", priceOptions, "", runPrice},
    {"import", importForms, "the table from the report files, or from series files",
     "Fills the table from holt1.txt to holt3.txt (--left: the present column\n"
     "from holt1.txt only), as the editor's h and l do, saves it and prints it.\n"
     "With --series, fills it for the as-of date from the folder's eight series\n"
     "files (CSV, one per series), and the as-of date becomes the table's.",
     importOptions, "", runImport},
    {"backtest", backtestForms, "both models month by month over series files",
     "Builds the table for day N of every month from --from to --to out of the\n"
     "series files, takes both models' forecasts and positions, and judges them\n"
     "on the 30-year yield at the next month's date: four strategies from 100\n"
     "(Model 1, Model 2, 100% Bonds, 100% Bills) with their compound annual\n"
     "return, volatility, largest drawdown and switches; each forecast's mean\n"
     "and root mean squared error, its Diebold-Mariano test against \"no\n"
     "change\" and how often it had the direction right. A month whose table,\n"
     "actual or bond price cannot be had is skipped and listed with its reason.",
     backtestOptions, "", runBacktest},
    {"series", seriesForms, "what a folder's series files hold, as pbond reads them",
     "For each of the eight series of the folder: the file it is read from, the\n"
     "column taken, the delimiter and the date layout, the first and the last\n"
     "date, the observations, the missing days and the longest gap. A folder\n"
     "that cannot be read whole gets every problem, each with what to do.",
     seriesOptions, "DIR", runSeries},
    {"fit", fitForms, "both models' coefficients estimated on series files",
     "Estimates both models' coefficients by least squares of the 30-year yield a\n"
     "month later on each model's own inputs (no constant, as the fixed models),\n"
     "over the months --from to --to as the backtest builds them, and shows them\n"
     "beside the fixed ones with their standard errors, t statistics, the\n"
     "residual standard error and R squared. --save writes them, five places\n"
     "each, for pbond forecast and pbond backtest --coefficients FILE.",
     fitOptions, "", runFit},
    {"table", tableForms, "the market table, or a CSV of it saved as the table",
     "Prints the as-of date and the table as the editor shows them, or as JSON\n"
     "or CSV; --load-csv reads that CSV back and saves it.",
     tableOptions, "", runTable},
    {"fetch", fetchForms, "the series files, downloaded or brought up to date",
     "Downloads each series' daily history into its file in DIR, under the names\n"
     "import --series and backtest read: seven from the statistics service's CSV\n"
     "downloads, the Toronto index from an address of your own (--source tsx=URL).\n"
     "A file already there gets only the days after its last, merged by date: a\n"
     "date it has keeps its value (another value at the source is told). Each\n"
     "file is replaced whole, or stays as it was when its series fails; the\n"
     "others are still fetched. Ends with a line per series; status 1 if any\n"
     "failed.",
     fetchOptions, "", runFetch},
    {"help",
     helpForms,
     "how to use pbond or a command",
     "Shows how to use pbond or one of its commands.",
     {},
     "COMMAND",
     runHelp},
}};

// A form longer than the 80 columns of a terminal goes on under the
// command's name, broken between words, never between an option and its
// argument ("--source NAME=URL").
void printForm(std::ostream& out, std::string_view margin, std::string_view line, std::size_t indent)
{
    constexpr std::size_t width = 80;
    // The margin is part of the text from the start, so it counts towards the width of the first
    // line.
    std::string text(margin);
    std::size_t lineStart = 0;
    // A word is passed with the space before it, so word[1] is its first letter. A word that
    // begins with anything but a bracket, a dash or a bar belongs to the unit before it.
    const auto startsUnit = [](std::string_view word) {
        return word.size() < 2 || word[1] == '[' || word[1] == '-' || word[1] == '|';
    };
    // Each turn takes one unit, from its leading space up to the next unit. In "pbond forecast
    // [--json]" the first is "pbond forecast", since "forecast" starts no unit, and the second is
    // " [--json]".
    for (std::size_t from = 0; from < line.size();) {
        // The search starts one past `from`, where the unit's own space stands; otherwise it would
        // find that space again and the loop would never advance. std::min turns "not found" into
        // the end of the line.
        std::size_t space = std::min(line.find(' ', from + 1), line.size());
        while (space < line.size()) {
            const std::size_t next = std::min(line.find(' ', space + 1), line.size());
            if (startsUnit(line.substr(space, next - space))) {
                break;
            }
            space = next;
        }
        const std::string_view word = line.substr(from, space - from);
        // A line of exactly 80 columns still fits. The first unit always stays beside the margin,
        // so a word that is moved down does begin with the space cut off below. A unit too wide
        // for a line of its own is not split.
        if (text.size() - lineStart + word.size() > width && from > 0) {
            text += '\n';
            // Set after the newline is added, so that the newline does not count as a column of
            // the new line.
            lineStart = text.size();
            text += std::string(margin.size() + indent, ' ');
            text += word.substr(1); // without its space
        } else {
            text += word;
        }
        from = space;
    }
    out << text << '\n';
}

void printUsage(std::ostream& out, const CommandDeclaration& command, bool first)
{
    // The width of "pbond ", the name and a space: for forecast 6 + 8 + 1 = 15, which after the 7
    // columns of the margin puts continued lines at 22 spaces.
    const std::size_t indent = std::string_view("pbond ").size() + command.name.size() + 1;
    for (const std::string& line : usageLines(command)) {
        // Both margins are 7 characters wide, so later forms line up under the first one. `first`
        // is this function's own copy; a caller that prints several commands has to clear its own.
        printForm(out, first ? "usage: " : "       ", line, indent);
        first = false;
    }
}

} // namespace

void printUsageLines(std::ostream& out, const CommandDeclaration& command)
{
    printUsage(out, command, true);
}

std::span<const CommandDeclaration> commandTable()
{
    // The span points at the static array, so it stays valid for the whole run.
    return commands;
}

const CommandDeclaration* findCommand(std::string_view name)
{
    // Names must match exactly, with no abbreviations. An empty name finds pbond's own entry, not
    // null, so a null result means only that the name is unknown.
    for (const CommandDeclaration& c : commands) {
        if (c.name == name) {
            return &c;
        }
    }
    return nullptr;
}

void printCommandHelp(std::ostream& out, const CommandDeclaration& command)
{
    printUsage(out, command, true);
    // The summary carries its own line breaks and is printed as it stands, without the folding
    // that usage lines get.
    out << '\n' << command.summary << "\n\n" << optionList(command);
}

void printOverview(std::ostream& out)
{
    bool first = true;
    for (const CommandDeclaration& c : commands) {
        // Only the first command's first form gets "usage: "; the forms of all the others are
        // aligned beneath it.
        printUsage(out, c, first);
        first = false;
    }
    out << "\n"
           "Forecasts the 30-year U.S. Treasury bond yield one month ahead from a\n"
           "table of eight market series, full screen on an 80x25 terminal.\n"
           "The table is kept in pbond.dat in the current directory.\n"
           "\n"
        << optionList(commands[0])
        << "\n"
           "On the menu: Up and Down to choose, Enter or a digit to run an entry,\n"
           "Esc to leave. Every key clicks through the system's sound, where\n"
           "there is any.\n"
           "\n"
           "Without the screen, a command prints the same figures:\n";
    for (const CommandDeclaration& c : commands) {
        // pbond itself is left out, since its forms and options are already printed above.
        if (!c.name.empty()) {
            // Pads the name to 10 columns: "fit" gets 7 spaces, "forecast" 2. The subtraction is
            // unsigned, so a name longer than 10 would wrap to a huge count and make the string
            // constructor throw.
            out << "  " << c.name << std::string(10 - c.name.size(), ' ') << c.brief << '\n';
        }
    }
    out << "\"pbond help COMMAND\" tells more about one.\n";
}

std::string manSynopsis()
{
    std::string text;
    for (const CommandDeclaration& c : commands) {
        for (const std::string& line : manSynopsisLines(c)) {
            // Each line ends with a newline, and one more goes before every line but the first.
            // The blank line this leaves makes each form a paragraph of its own in scdoc, which
            // would otherwise run them together.
            text += (text.empty() ? "" : "\n") + line + "\n";
        }
    }
    return text;
}
