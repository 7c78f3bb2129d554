#include "cli/command_line.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "calculator/calculator_state.h"
#include "calculator/price_outcome.h"
#include "cli/backtest_output.h"
#include "cli/json_text.h"
#include "console/file_channel.h"
#include "decimal/whole_number.h"
#include "market/market_file.h"
#include "market/table_rows.h"
#include "models/forecast_report.h"
#include "reports/import_outcome.h"
#include "reports/report_import.h"
#include "reports/report_state.h"
#include "series/backtest.h"
#include "series/backtest_chart.h"
#include "series/backtest_document.h"
#include "series/backtest_svg.h"
#include "series/output_file.h"
#include "series/series_reader.h"

namespace {

// What a subcommand works on: the table and the file channel, no screen.
struct Workspace {
    std::uint8_t errorStatus = 0;
    FileChannel files;
    MarketTable table;
    ReportState reports;

    Workspace()
    {
        files.errorStatus = &errorStatus;
        setSeriesTitles(table);
    }
    Workspace(const Workspace&) = delete;
    Workspace& operator=(const Workspace&) = delete;
};

// Rows of text as a screen shows them, each without its trailing blanks.
template <std::size_t n> void printRows(std::ostream& out, const std::array<TextLine, n>& rows, std::size_t count = n)
{
    for (std::size_t r = 0; r < count; ++r) {
        std::string text(rows[r].view());
        text.erase(text.find_last_not_of(' ') + 1);
        out << text << '\n';
    }
}

struct Command {
    const char* name;
    const char* usage;
    const char* brief; // its line in "pbond help"
    const char* summary;
};

constexpr std::array<Command, 6> commands{{
    {"forecast", "pbond forecast [--json] [--table FILE]", "the two models' forecasts",
     "Both models' forecasts and holdings, as the results screen shows them."},
    {"price", "pbond price --maturity Y-M-D --coupon PCT --today Y-M-D --yield PCT [--json]",
     "a bond's prices from its yield", "A bond's prices from its yield, as the calculator shows them."},
    {"import",
     "pbond import [--left] [--from DIR] [--table FILE]\n       pbond import --series DIR --as-of YYYY-MM-DD [--table "
     "FILE]",
     "the table from the report files, or from series files",
     "Fills the table from holt1.txt to holt3.txt (--left: the present column\n"
     "from holt1.txt only), as the editor's h and l do, saves it and prints it.\n"
     "With --series, fills it for the as-of date from the folder's eight series\n"
     "files (CSV, one per series), and the as-of date becomes the table's."},
    {"backtest",
     "pbond backtest --series DIR --from YYYY-MM --to YYYY-MM [--day N] [--json | --csv]\n"
     "                [--document FILE] [--svg FILE] [--chart [--window]]",
     "both models month by month over series files",
     "Builds the table for day N of every month from --from to --to out of the\n"
     "series files, takes both models' forecasts and positions, and judges them\n"
     "on the 30-year yield a month later: four strategies from 100 (Model 1,\n"
     "Model 2, 100% Bonds, 100% Bills), each forecast's mean error and how often\n"
     "it had the direction right, and the month rows. A month whose table or\n"
     "actual cannot be built is skipped and listed with its reason."},
    {"table", "pbond table [--json | --csv] [--table FILE]\n       pbond table --load-csv FILE [--table FILE]",
     "the market table, or a CSV of it saved as the table",
     "Prints the as-of date and the table as the editor shows them, or as JSON\n"
     "or CSV; --load-csv reads that CSV back and saves it."},
    {"help", "pbond help [COMMAND]", "how to use a command", "Shows how to use pbond or one of its commands."},
}};

constexpr const char* tableOption = "  --table FILE     the market table file (default pbond.dat)\n";

const Command* findCommand(std::string_view name)
{
    for (const Command& c : commands) {
        if (name == c.name) {
            return &c;
        }
    }
    return nullptr;
}

void printCommandHelp(std::ostream& out, const Command& c)
{
    out << "usage: " << c.usage << "\n\n" << c.summary << '\n';
    const std::string_view name = c.name;
    if (name == "forecast") {
        out << "\n  --json           one JSON object instead of the screen's lines\n" << tableOption;
    } else if (name == "price") {
        out << "\n  --maturity Y-M-D  the maturity date\n"
               "  --coupon PCT      the coupon yield, in percent\n"
               "  --today Y-M-D     today's date\n"
               "  --yield PCT       the market yield, in percent\n"
               "  --json            one JSON object instead of the screen's lines\n";
    } else if (name == "import") {
        out << "\n  --left           only the present column, from holt1.txt\n"
               "  --from DIR       where the report files are (default the current directory)\n"
               "  --series DIR     the folder of series files (bond30.csv or DGS30.csv, ...)\n"
               "  --as-of DATE     with --series: the table's date, YYYY-MM-DD\n"
            << tableOption;
    } else if (name == "backtest") {
        out << "\n  --series DIR     the folder of series files (bond30.csv or DGS30.csv, ...)\n"
               "  --from YYYY-MM   the first month\n"
               "  --to YYYY-MM     the last month\n"
               "  --day N          the day of each month (default 1; a shorter month's last)\n"
               "  --json           one JSON object\n"
               "  --csv            one line per month\n"
               "  --document FILE  the month rows as a document for menu entry 4\n"
               "                   (table.dat in the folder pbond runs in)\n"
               "  --svg FILE       a picture of the yield, the forecasts and the strategies\n"
               "  --chart          the accuracy chart of menu entry 3 with these strategies\n"
               "  --window         with --chart: in a window, as pbond --window\n";
    } else if (name == "table") {
        out << "\n  --json           one JSON object\n"
               "  --csv            a header line, one line per series, then as_of,DAY,MONTH,YEAR\n"
               "  --load-csv FILE  read that CSV and save it as the table\n"
            << tableOption;
    }
}

void printOverview(std::ostream& out)
{
    out << "usage: pbond [--window] [--quiet] [--colours=pc|terminal]  (full screen)\n";
    for (const Command& c : commands) {
        out << "       " << c.usage << '\n';
    }
    out << "       pbond COMMAND --help\n"
           "       pbond --version\n\n";
    for (const Command& c : commands) {
        out << "  " << c.name << std::string(10 - std::strlen(c.name), ' ');
        out << c.brief << '\n';
    }
}

// A usage error: what is wrong, the command's usage, where to read more.
int usageError(std::ostream& err, const Command* c, const std::string& problem)
{
    err << "pbond: " << (c != nullptr ? std::string(c->name) + ": " : std::string()) << problem << '\n';
    if (c != nullptr) {
        err << "usage: " << c->usage << '\n' << "Run \"pbond help " << c->name << "\" for more.\n";
    } else {
        err << "usage: pbond COMMAND [OPTIONS]\nRun \"pbond help\" for the commands.\n";
    }
    return 2;
}

int failure(std::ostream& err, const std::string& message)
{
    err << "pbond: " << message << '\n';
    return 1;
}

// The options of one command: flags, and options that take a value
// ("--table FILE" or "--table=FILE").
struct Options {
    std::vector<std::string> flags;
    std::vector<std::pair<std::string, std::string>> values;
    bool help = false;

    bool has(std::string_view flag) const
    {
        for (const std::string& f : flags) {
            if (f == flag) {
                return true;
            }
        }
        return false;
    }
    const std::string* value(std::string_view name) const
    {
        for (const auto& [n, v] : values) {
            if (n == name) {
                return &v;
            }
        }
        return nullptr;
    }
};

bool listed(std::string_view word, std::initializer_list<const char*> names)
{
    for (const char* n : names) {
        if (word == n) {
            return true;
        }
    }
    return false;
}

// Parses the options after the command's name; a problem is left in
// `problem` and makes it return false.
bool parseOptions(std::span<const char* const> args, std::initializer_list<const char*> flagNames,
                  std::initializer_list<const char*> valueNames, Options& options, std::string& problem)
{
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string word = args[i];
        if (word == "--help" || word == "-h") {
            options.help = true;
            continue;
        }
        std::string attached;
        bool hasAttached = false;
        if (const std::size_t equals = word.find('='); word.starts_with("--") && equals != std::string::npos) {
            attached = word.substr(equals + 1);
            word.resize(equals);
            hasAttached = true;
        }
        if (listed(word, flagNames) && !hasAttached) {
            if (options.has(word)) {
                problem = word + " given twice";
                return false;
            }
            options.flags.push_back(word);
        } else if (listed(word, valueNames)) {
            if (options.value(word) != nullptr) {
                problem = word + " given twice";
                return false;
            }
            if (!hasAttached) {
                if (i + 1 >= args.size()) {
                    problem = word + " needs a value";
                    return false;
                }
                attached = args[++i];
            }
            options.values.emplace_back(word, attached);
        } else if (word.starts_with("-")) {
            problem = "unknown option \"" + std::string(args[i]) + "\"";
            return false;
        } else {
            problem = "unexpected argument \"" + word + "\"";
            return false;
        }
    }
    return true;
}

const char* tablePath(const Options& options)
{
    const std::string* path = options.value("--table");
    return path != nullptr ? path->c_str() : marketFileName;
}

// JSON texts: a Decimal with its own five decimals, never through a binary
// float; a string with its quotes and escapes.
std::string number(Decimal value)
{
    return std::string(decimalToText(value).trimmedLeft().view());
}

std::string quoted(std::string_view text)
{
    return jsonString(text);
}

std::string trimmed(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return {};
    }
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

std::string title(const MarketTable& table, std::size_t series)
{
    return trimmed(table.seriesTitles[series].view());
}

std::string asOfJson(const MarketTable& table)
{
    return "{\"day\": " + std::to_string(table.asOfDay) + ", \"month\": " + std::to_string(table.asOfMonth) +
           ", \"year\": " + std::to_string(table.asOfYear) + "}";
}

// The table a reading command works on: the file must be there.
bool loadTableOrSay(Workspace& work, const char* path, std::ostream& err)
{
    if (!loadMarketTable(work.files, work.table, path)) {
        failure(err, std::string(path) + " cannot be read");
        return false;
    }
    return true;
}

// ---- table ----

void printTableText(const MarketTable& table, std::ostream& out)
{
    printRows(out, editorTableRows(table));
}

void printTableJson(const MarketTable& table, std::ostream& out)
{
    out << "{\"asOf\": " << asOfJson(table) << ", \"series\": [";
    for (std::size_t i = 1; i <= seriesCount; ++i) {
        out << (i > 1 ? ", " : "") << "{\"title\": " << quoted(title(table, i))
            << ", \"present\": " << number(table.presentColumn[i])
            << ", \"oneMonthBack\": " << number(table.oneMonthBackColumn[i])
            << ", \"twoMonthsBack\": " << number(table.twoMonthsBackColumn[i]) << '}';
    }
    out << "]}\n";
}

constexpr const char* csvHeader = "title,present,one_month_back,two_months_back";

void printTableCsv(const MarketTable& table, std::ostream& out)
{
    out << csvHeader << '\n';
    for (std::size_t i = 1; i <= seriesCount; ++i) {
        out << title(table, i) << ',' << number(table.presentColumn[i]) << ',' << number(table.oneMonthBackColumn[i])
            << ',' << number(table.twoMonthsBackColumn[i]) << '\n';
    }
    out << "as_of," << table.asOfDay << ',' << table.asOfMonth << ',' << table.asOfYear << '\n';
}

// The parts of a text between its separators (a CSV line's fields, a date's
// year, month and day).
std::vector<std::string> splitFields(std::string_view line, char separator = ',')
{
    std::vector<std::string> fields;
    std::size_t from = 0;
    for (;;) {
        const std::size_t at = line.find(separator, from);
        fields.emplace_back(line.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
        if (at == std::string_view::npos) {
            return fields;
        }
        from = at + 1;
    }
}

// One CSV line into the work table; the problem, or empty when it is good.
std::string readCsvLine(std::size_t lineNumber, std::string_view line, MarketTable& work)
{
    const std::vector<std::string> fields = splitFields(line);
    if (lineNumber == 1) {
        return line == csvHeader ? std::string() : std::string("not the header \"") + csvHeader + "\"";
    }
    if (fields.size() != 4) {
        return "has " + std::to_string(fields.size()) + " fields, not 4";
    }
    if (lineNumber == seriesCount + 2) {
        if (fields[0] != "as_of") {
            return "not \"as_of,DAY,MONTH,YEAR\"";
        }
        std::array<std::int16_t*, 3> date{&work.asOfDay, &work.asOfMonth, &work.asOfYear};
        for (std::size_t k = 0; k < date.size(); ++k) {
            if (!parsePromptInteger(TextLine(fields[k + 1]), *date[k])) {
                return "\"" + fields[k + 1] + "\" is not a whole number";
            }
        }
        return {};
    }
    const std::size_t series = lineNumber - 1;
    if (fields[0] != title(work, series)) {
        return "\"" + fields[0] + "\" is not \"" + title(work, series) + "\"";
    }
    for (int column = presentMonth; column <= columnCount; ++column) {
        const std::string& text = fields[static_cast<std::size_t>(column)];
        std::uint8_t status = 0;
        const Decimal value = decimalFromText(TextLine(text), status);
        if (status != 0 || text.empty() || text.size() > TextLine::capacity) {
            return "\"" + text + "\" is not a number";
        }
        tableColumn(work, column)[series] = value;
    }
    return {};
}

int loadCsv(Workspace& workspace, const std::string& csvPath, const char* path, std::ostream& err)
{
    FileChannel& files = workspace.files;
    MarketTable work = workspace.table;
    openPathForReading(files, csvPath.c_str());
    if (*files.errorStatus != fileStatus::ok) {
        return failure(err, csvPath + " cannot be read");
    }
    constexpr std::size_t lineCount = seriesCount + 2;
    std::size_t lineNumber = 0;
    std::string problem;
    for (bool atEnd = false; !atEnd && problem.empty();) {
        TextLine line;
        readTextLine(files, line);
        const std::uint8_t status = *files.errorStatus;
        atEnd = status == fileStatus::endOfFile;
        if (atEnd && line.empty()) {
            break;
        }
        ++lineNumber;
        if (status == fileStatus::lineCut) {
            problem = "longer than 79 characters";
        } else if (status != fileStatus::ok && !atEnd) {
            problem = "cannot be read";
        } else if (lineNumber > lineCount) {
            problem = "more lines than the table's " + std::to_string(lineCount);
        } else {
            problem = readCsvLine(lineNumber, line.view(), work);
        }
    }
    closeFile(files);
    if (!problem.empty()) {
        return failure(err, csvPath + ": line " + std::to_string(lineNumber) + ": " + problem);
    }
    if (lineNumber < lineCount) {
        return failure(err, csvPath + ": line " + std::to_string(lineNumber + 1) + ": missing");
    }
    if (!saveMarketTable(files, work, path)) {
        return failure(err, std::string(path) + " not saved: " + std::string(saveFailureReason(files).view()));
    }
    return 0;
}

int runTable(std::span<const char* const> args, std::ostream& out, std::ostream& err)
{
    const Command* c = findCommand("table");
    Options options;
    std::string problem;
    if (!parseOptions(args, {"--json", "--csv"}, {"--table", "--load-csv"}, options, problem)) {
        return usageError(err, c, problem);
    }
    if (options.help) {
        printCommandHelp(out, *c);
        return 0;
    }
    const std::string* csv = options.value("--load-csv");
    if (int(options.has("--json")) + int(options.has("--csv")) + int(csv != nullptr) > 1) {
        return usageError(err, c, "--json, --csv and --load-csv go one at a time");
    }
    Workspace work;
    if (csv != nullptr) {
        return loadCsv(work, *csv, tablePath(options), err);
    }
    if (!loadTableOrSay(work, tablePath(options), err)) {
        return 1;
    }
    if (options.has("--json")) {
        printTableJson(work.table, out);
    } else if (options.has("--csv")) {
        printTableCsv(work.table, out);
    } else {
        printTableText(work.table, out);
    }
    return 0;
}

// ---- forecast ----

void printForecastJson(const MarketTable& table, const ForecastReport& report, std::ostream& out)
{
    out << "{\"asOf\": " << asOfJson(table) << ", \"models\": [";
    for (std::size_t m = 0; m < report.models.size(); ++m) {
        const ModelForecast& model = report.models[m];
        const HoldingComparison& h = model.holdings;
        out << (m > 0 ? ", " : "") << "{\"model\": " << m + 1
            << ", \"predictDate\": " << quoted(trimmed(model.predictLabel.view()))
            << ", \"presentDate\": " << quoted(trimmed(model.presentLabel.view()))
            << ", \"predicted\": " << number(model.forecast) << ", \"present\": " << number(model.presentYield)
            << ", \"bonds\": {\"yield\": " << number(h.bondYield) << ", \"return\": " << number(h.bondReturn)
            << "}, \"bills\": {\"yield\": " << number(h.billYield) << ", \"return\": " << number(h.billReturn) << "}}";
    }
    out << "]}\n";
}

int runForecast(std::span<const char* const> args, std::ostream& out, std::ostream& err)
{
    const Command* c = findCommand("forecast");
    Options options;
    std::string problem;
    if (!parseOptions(args, {"--json"}, {"--table"}, options, problem)) {
        return usageError(err, c, problem);
    }
    if (options.help) {
        printCommandHelp(out, *c);
        return 0;
    }
    Workspace work;
    if (!loadTableOrSay(work, tablePath(options), err)) {
        return 1;
    }
    const ForecastReport report = forecastReport(work.table);
    if (options.has("--json")) {
        // The as-of date as the results screen leaves it in the table.
        keepReportedAsOfDate(work.table, report);
        printForecastJson(work.table, report, out);
    } else {
        printRows(out, forecastReportRows(report));
    }
    return 0;
}

// ---- price ----

// "Y-M-D", each part a whole number as the calculator's prompt takes it.
bool parseDate(const std::string& text, CalendarDate& date)
{
    const std::vector<std::string> parts = splitFields(text, '-');
    return parts.size() == 3 && parsePromptInteger(TextLine(parts[0]), date.year) &&
           parsePromptInteger(TextLine(parts[1]), date.month) && parsePromptInteger(TextLine(parts[2]), date.day);
}

bool parseFigure(const std::string& text, Decimal& value)
{
    std::uint8_t status = 0;
    if (text.size() > TextLine::capacity - 1) {
        return false;
    }
    value = decimalFromText(TextLine(text), status);
    return status == 0;
}

// A price as the calculator shows it in 32nds or 16ths: "80.5".
std::string pointsAndParts(Decimal price, std::int16_t n)
{
    const FractionalPrice parts = fractionalPrice(price, n);
    return std::to_string(parts.points) + "." + std::to_string(parts.parts);
}

void printPriceJson(const CouponPeriod& period, const BondPrices& prices, std::ostream& out)
{
    out << "{\"daysSinceCoupon\": " << period.daysSinceCoupon << ", \"daysToNextCoupon\": " << period.daysToNextCoupon
        << ", \"daysInPeriod\": " << period.daysInPeriod << ", \"accrued\": " << number(period.accruedInterest)
        << ", \"paymentsRemaining\": " << period.paymentsRemaining
        << ", \"conventional\": {\"withAccrued\": " << number(prices.dirtyPrice)
        << ", \"withoutAccrued\": " << number(prices.cleanPrice)
        << ", \"withAccrued32nds\": " << quoted(pointsAndParts(prices.dirtyPrice, 32))
        << ", \"withoutAccrued32nds\": " << quoted(pointsAndParts(prices.cleanPrice, 32))
        << "}, \"zero\": {\"price\": " << number(prices.zeroPrice)
        << ", \"sixteenths\": " << quoted(pointsAndParts(prices.zeroPrice, 16)) << "}}\n";
}

int runPrice(std::span<const char* const> args, std::ostream& out, std::ostream& err)
{
    const Command* c = findCommand("price");
    Options options;
    std::string problem;
    if (!parseOptions(args, {"--json"}, {"--maturity", "--coupon", "--today", "--yield"}, options, problem)) {
        return usageError(err, c, problem);
    }
    if (options.help) {
        printCommandHelp(out, *c);
        return 0;
    }
    for (const char* required : {"--maturity", "--coupon", "--today", "--yield"}) {
        if (options.value(required) == nullptr) {
            return usageError(err, c, std::string(required) + " is missing");
        }
    }
    CalendarDate maturity;
    CalendarDate today;
    CalculatorState inputs;
    if (!parseDate(*options.value("--maturity"), maturity)) {
        return usageError(err, c, "--maturity \"" + *options.value("--maturity") + "\" is not a date Y-M-D");
    }
    if (!parseDate(*options.value("--today"), today)) {
        return usageError(err, c, "--today \"" + *options.value("--today") + "\" is not a date Y-M-D");
    }
    for (const auto& [name, field] : {std::pair{"--coupon", &inputs.couponYield}, {"--yield", &inputs.marketYield}}) {
        if (!parseFigure(*options.value(name), *field)) {
            return usageError(err, c, std::string(name) + " \"" + *options.value(name) + "\" is not a number");
        }
    }
    const PriceOutcome outcome = priceBond(maturity, today, inputs.couponYield, inputs.marketYield);
    if (outcome.fault != BondFault::none) {
        return failure(err, std::string(bondFaultMessage(outcome.fault).view()));
    }
    if (options.has("--json")) {
        printPriceJson(outcome.period, outcome.prices, out);
    } else {
        printRows(out, priceOutcomeRows(outcome));
    }
    return 0;
}

// ---- import ----

// The import's failure in one line: where, then why.
std::string importFailureText(const ImportFailure& failure)
{
    const ImportMessage message = importFailureMessage(failure);
    std::string text(message.where.view());
    if (!message.why.empty()) {
        text += " " + std::string(message.why.view());
    }
    return text;
}

// Nobody watches a subcommand's import.
class NoProgress final : public ImportProgress {
public:
    void stepped() override {}
};

// pbond import --series DIR --as-of DATE: all or nothing, like the reports.
int runSeriesImport(const Options& options, std::ostream& out, std::ostream& err)
{
    const Command* c = findCommand("import");
    const std::string* folder = options.value("--series");
    const std::string* asOf = options.value("--as-of");
    if (options.has("--left") || options.value("--from") != nullptr) {
        return usageError(err, c, "--series goes without --left and --from");
    }
    if (folder == nullptr || asOf == nullptr) {
        return usageError(err, c, folder == nullptr ? "--as-of needs --series" : "--series needs --as-of");
    }
    SeriesDate date;
    if (!parseIsoDate(*asOf, date)) {
        return usageError(err, c, "--as-of \"" + *asOf + "\" is not a date YYYY-MM-DD");
    }
    Workspace work;
    SeriesSet set;
    if (const std::string problem = readSeriesFolder(work.files, *folder, set); !problem.empty()) {
        return failure(err, problem);
    }
    const TableForDate built = buildTableForDate(set, date);
    if (built.gap.series != 0) {
        return failure(err, "no table for " + std::string(isoDateText(date).view()) + ": " +
                                describeSeriesGap(set, built.gap));
    }
    const char* path = tablePath(options);
    if (!saveMarketTable(work.files, built.table, path)) {
        return failure(err, std::string(path) + " not saved: " + std::string(saveFailureReason(work.files).view()));
    }
    printTableText(built.table, out);
    return 0;
}

int runImport(std::span<const char* const> args, std::ostream& out, std::ostream& err)
{
    const Command* c = findCommand("import");
    Options options;
    std::string problem;
    if (!parseOptions(args, {"--left"}, {"--from", "--table", "--series", "--as-of"}, options, problem)) {
        return usageError(err, c, problem);
    }
    if (options.help) {
        printCommandHelp(out, *c);
        return 0;
    }
    if (options.value("--series") != nullptr || options.value("--as-of") != nullptr) {
        return runSeriesImport(options, out, err);
    }
    Workspace work;
    const char* path = tablePath(options);
    // As the editor: the table starts from the file, where there is one.
    loadMarketTable(work.files, work.table, path);
    const std::string* from = options.value("--from");
    NoProgress progress;
    const ImportOutcome outcome = readReportFiles(work.files, work.reports, work.table,
                                                  options.has("--left") ? ImportMode::leftholt : ImportMode::holtfill,
                                                  from != nullptr ? from->c_str() : nullptr, progress);
    if (!outcome.filled()) {
        return failure(err, importFailureText(outcome.failure));
    }
    if (!saveMarketTable(work.files, outcome.table, path)) {
        return failure(err, std::string(path) + " not saved: " + std::string(saveFailureReason(work.files).view()));
    }
    printTableText(outcome.table, out);
    return 0;
}

// ---- backtest ----

std::string joinedLines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines) {
        text += line + '\n';
    }
    return text;
}

int runBacktestCommand(std::span<const char* const> args, std::ostream& out, std::ostream& err,
                       const ChartShower& screens)
{
    const Command* c = findCommand("backtest");
    Options options;
    std::string problem;
    if (!parseOptions(args, {"--json", "--csv", "--chart", "--window"},
                      {"--series", "--from", "--to", "--day", "--document", "--svg"}, options, problem)) {
        return usageError(err, c, problem);
    }
    if (options.help) {
        printCommandHelp(out, *c);
        return 0;
    }
    for (const char* required : {"--series", "--from", "--to"}) {
        if (options.value(required) == nullptr) {
            return usageError(err, c, std::string(required) + " is missing");
        }
    }
    if (options.has("--json") && options.has("--csv")) {
        return usageError(err, c, "--json and --csv go one at a time");
    }
    if (options.has("--window") && !options.has("--chart")) {
        return usageError(err, c, "--window goes with --chart");
    }
    if (options.has("--chart") && !screens) {
        return failure(err, "backtest --chart: no screen to show it on");
    }
    BacktestPeriod period;
    if (!parseIsoMonth(*options.value("--from"), period.fromYear, period.fromMonth)) {
        return usageError(err, c, "--from \"" + *options.value("--from") + "\" is not a month YYYY-MM");
    }
    if (!parseIsoMonth(*options.value("--to"), period.toYear, period.toMonth)) {
        return usageError(err, c, "--to \"" + *options.value("--to") + "\" is not a month YYYY-MM");
    }
    if (monthsInPeriod(period) == 0) {
        return usageError(err, c, "--to comes before --from");
    }
    if (const std::string* day = options.value("--day")) {
        std::int16_t n = 0;
        if (!parsePromptInteger(TextLine(*day), n) || n < 1 || n > 31) {
            return usageError(err, c, "--day \"" + *day + "\" is not a day from 1 to 31");
        }
        period.day = n;
    }
    Workspace work;
    SeriesSet set;
    if (const std::string failed = readSeriesFolder(work.files, *options.value("--series"), set); !failed.empty()) {
        return failure(err, failed);
    }
    const BacktestResult result = runBacktest(set, period);
    if (const std::string* document = options.value("--document")) {
        const std::string reason = writeOutputFile(work.files, *document, joinedLines(backtestDocument(result)));
        if (!reason.empty()) {
            return failure(err, *document + " not written: " + reason);
        }
    }
    if (const std::string* picture = options.value("--svg")) {
        if (const std::string reason = writeOutputFile(work.files, *picture, backtestSvg(result)); !reason.empty()) {
            return failure(err, *picture + " not written: " + reason);
        }
    }
    if (options.has("--chart")) {
        const ChartFigures figures = backtestChartFigures(result);
        return screens(options.has("--window"), figures);
    }
    if (options.has("--json")) {
        printBacktestJson(result, out);
    } else if (options.has("--csv")) {
        printBacktestCsv(result, out);
    } else {
        printBacktestText(result, out);
    }
    return 0;
}

int runHelp(std::span<const char* const> args, std::ostream& out, std::ostream& err)
{
    if (args.empty()) {
        printOverview(out);
        return 0;
    }
    const Command* c = findCommand(args[0]);
    if (c == nullptr) {
        return usageError(err, nullptr, "no command \"" + std::string(args[0]) + "\" to help with");
    }
    if (args.size() > 1) {
        return usageError(err, findCommand("help"), "unexpected argument \"" + std::string(args[1]) + "\"");
    }
    printCommandHelp(out, *c);
    return 0;
}

} // namespace

bool isSubcommandWord(const char* argument)
{
    return argument != nullptr && argument[0] != '-';
}

namespace {

int runNamed(std::span<const char* const> arguments, std::ostream& out, std::ostream& err, const ChartShower& screens)
{
    if (arguments.empty()) {
        return usageError(err, nullptr, "no command");
    }
    const std::string_view name = arguments[0];
    const std::span<const char* const> rest = arguments.subspan(1);
    if (name == "table") {
        return runTable(rest, out, err);
    }
    if (name == "forecast") {
        return runForecast(rest, out, err);
    }
    if (name == "price") {
        return runPrice(rest, out, err);
    }
    if (name == "import") {
        return runImport(rest, out, err);
    }
    if (name == "backtest") {
        return runBacktestCommand(rest, out, err, screens);
    }
    if (name == "help") {
        return runHelp(rest, out, err);
    }
    return usageError(err, nullptr, "unknown command \"" + std::string(name) + "\"");
}

} // namespace

int runSubcommand(std::span<const char* const> arguments, std::ostream& out, std::ostream& err)
{
    return runSubcommand(arguments, out, err, ChartShower{});
}

int runSubcommand(std::span<const char* const> arguments, std::ostream& out, std::ostream& err,
                  const ChartShower& screens)
{
    const int status = runNamed(arguments, out, err, screens);
    // Output that never arrived (a full disk, a closed pipe) is a failure,
    // whatever the command did.
    if (!out.flush()) {
        err << "pbond: cannot write the output\n";
        return 1;
    }
    return status;
}
