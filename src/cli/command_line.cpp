#include "cli/command_line.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <istream>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "calculator/bond_prices.h"
#include "calculator/coupon_dates.h"
#include "calculator/result_block.h"
#include "cli/command_table.h"
#include "cli/commands.h"
#include "cli/table_file.h"
#include "frontend/script_front_end.h"
#include "market/editor.h"
#include "market/market_csv.h"
#include "market/market_file.h"
#include "market/outside_text.h"
#include "models/empty_columns.h"
#include "models/forecast_models.h"
#include "models/results_screen.h"
#include "reports/import.h"
#include "shell/program.h"

namespace {

// The front end of a run nobody watches: no key ever comes, so a screen that
// waits (the import's failure) goes on at once.
class NoKeys : public FrontEnd {
public:
    bool awaitKey(PcModel&) override { return false; }
};

// A program whose screens draw into its machine only; the subcommand reads
// the rows back.
struct Offscreen {
    NoKeys keys;
    std::unique_ptr<Program> program = std::make_unique<Program>(keys);

    Program& p() { return *program; }
    Console& con() { return program->console; }
    // A row from `column` on, without its trailing blanks.
    std::string row(int r, int column = 0) const
    {
        std::string text = screenText(program->pc, r, column, 80 - column);
        text.erase(text.find_last_not_of(' ') + 1);
        return text;
    }
    void printRows(std::ostream& out, int first, int last) const
    {
        for (int r = first; r <= last; ++r) {
            out << row(r) << '\n';
        }
    }
};

int failure(std::ostream& err, const std::string& message)
{
    err << "pbond: " << message << '\n';
    return 1;
}

std::string tablePath(const ParsedOptions& options)
{
    const std::string* path = options.value("--table");
    return path != nullptr ? *path : std::string(marketFileName);
}

// JSON texts: a Decimal with its own five decimals, never through a binary
// float; a string with its quotes and escapes.
std::string number(Decimal value)
{
    return std::string(decimalToText(value).trimmedLeft().view());
}

std::string quoted(std::string_view text)
{
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            constexpr const char* hex = "0123456789abcdef";
            out += "\\u00";
            out += hex[(c >> 4) & 0xf];
            out += hex[c & 0xf];
        } else {
            out += c;
        }
    }
    return out + "\"";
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

// The table a reading command works on: the file must be there and be a
// table.
bool loadTableOrSay(Offscreen& screen, const std::string& path, CommandIo& io)
{
    std::string message;
    if (!readTableFile(path, *io.in, screen.p().table, message)) {
        failure(io.err, message);
        return false;
    }
    return true;
}

// ---- table ----

void printTableText(Offscreen& screen, std::ostream& out)
{
    clearScreen(screen.con());
    showEditorTable(screen.con(), screen.p().table);
    screen.printRows(out, 4, 15);
}

void printTableJson(const MarketTable& table, std::ostream& out)
{
    out << "{\"asOf\": " << asOfJson(table) << ", \"series\": [";
    for (std::size_t i = 1; i <= seriesCount; ++i) {
        out << (i > 1 ? ", " : "") << "{\"key\": " << quoted(seriesKeys[i])
            << ", \"title\": " << quoted(title(table, i)) << ", \"present\": " << number(table.presentColumn[i])
            << ", \"oneMonthBack\": " << number(table.oneMonthBackColumn[i])
            << ", \"twoMonthsBack\": " << number(table.twoMonthsBackColumn[i]) << '}';
    }
    out << "]}\n";
}

// The CSV of what is stored; where --load-csv would refuse it (a date the
// editor let through, a figure too long for the text form), a note says so.
void printTableCsv(const MarketTable& table, CommandIo& io)
{
    const std::string csv = marketTableCsv(table);
    io.out << csv;
    MarketTable check = table;
    CsvProblem problem;
    if (!readMarketTableCsv(csv, check, problem)) {
        io.err << "pbond: note: table --load-csv will refuse this CSV: line " << problem.line << ": " << problem.problem
               << '\n';
    }
}

// Larger than any CSV of a table, which is well under a kilobyte; a file that
// big is something else.
constexpr std::size_t csvByteLimit = 64 * 1024;

int loadCsv(Offscreen& screen, const std::string& csvPath, const std::string& path, CommandIo& io)
{
    MarketTable work = screen.p().table;
    bool existed = false;
    std::string message;
    if (!mayReplaceTable(path, nullptr, existed, message)) {
        return failure(io.err, message);
    }
    std::string text;
    if (!readTextFile(csvPath, *io.in, csvByteLimit, text, message)) {
        return failure(io.err, message);
    }
    CsvProblem problem;
    if (!readMarketTableCsv(text, work, problem)) {
        const std::string name = isStandardStream(csvPath) ? std::string("standard input") : csvPath;
        return failure(io.err, name + ": line " + std::to_string(problem.line) + ": " + problem.problem);
    }
    if (!writeTableFile(screen.p().files, path, work, io.out, message)) {
        return failure(io.err, message);
    }
    io.savedTable = isStandardStream(path) ? std::string() : path;
    return 0;
}

// ---- forecast ----

struct ModelReading {
    const ForecastModel* model;
    int headingRow; // "MODEL #n" on the results screen
};
constexpr std::array<ModelReading, 2> modelReadings{{{&model1, 13}, {&model2, 19}}};

// A date label of the results screen, between its word and the figure at
// column 50.
std::string labelOnRow(const Offscreen& screen, int row)
{
    return trimmed(screenText(screen.program->pc, row, 7, 50 - 7));
}

// A warning for each column the models read that is all zero.
std::vector<std::string> forecastWarnings(const MarketTable& table)
{
    std::vector<std::string> warnings;
    const auto empty = emptyModelColumns(table);
    for (int column = presentMonth; column <= columnCount; ++column) {
        if (empty[static_cast<std::size_t>(column)]) {
            warnings.push_back(std::string("the ") + columnHeadings[static_cast<std::size_t>(column)] +
                               " column is all zero: the forecast means nothing without it");
        }
    }
    return warnings;
}

void printForecastJson(Offscreen& screen, const std::vector<std::string>& warnings, std::ostream& out)
{
    const MarketTable& table = screen.p().table;
    std::uint8_t status = 0;
    out << "{\"asOf\": " << asOfJson(table) << ", \"models\": [";
    for (std::size_t m = 0; m < modelReadings.size(); ++m) {
        const ModelReading& reading = modelReadings[m];
        const Decimal forecast = evaluateForecast(*reading.model, table, status);
        const Decimal bondYield = table.presentColumn[1];
        const HoldingComparison h = compareHoldings(bondYield, table.presentColumn[2], forecast, status);
        out << (m > 0 ? ", " : "") << "{\"model\": " << m + 1
            << ", \"predictDate\": " << quoted(labelOnRow(screen, reading.headingRow + 1))
            << ", \"presentDate\": " << quoted(labelOnRow(screen, reading.headingRow + 2))
            << ", \"predicted\": " << number(forecast) << ", \"present\": " << number(bondYield)
            << ", \"bonds\": {\"yield\": " << number(h.bondYield) << ", \"return\": " << number(h.bondReturn)
            << "}, \"bills\": {\"yield\": " << number(h.billYield) << ", \"return\": " << number(h.billReturn) << "}}";
    }
    out << "], \"warnings\": [";
    for (std::size_t k = 0; k < warnings.size(); ++k) {
        out << (k > 0 ? ", " : "") << quoted(warnings[k]);
    }
    out << "]}\n";
}

// ---- price ----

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

// Why a bond cannot be priced, in the command line's own terms: the options,
// not the calculator's numbered inputs.
std::string priceFaultMessage(BondFault fault)
{
    switch (fault) {
    case BondFault::none:
        return {};
    case BondFault::maturityMonth:
        return "--maturity: month must be from 1 to 12";
    case BondFault::maturityDay:
        return "--maturity: day must be from 1 to 31";
    case BondFault::todayMonth:
        return "--today: month must be from 1 to 12";
    case BondFault::todayDay:
        return "--today: day must be from 1 to 31";
    case BondFault::maturedBeforeNextCoupon:
        return "--maturity is before the next coupon date";
    case BondFault::maturityTooFarAhead:
        return "--maturity is too far ahead of --today to count its days";
    case BondFault::couponOutOfRange:
        return "--coupon is too large for the calculation";
    case BondFault::yieldOutOfRange:
        return "--yield is outside the range the calculation can carry";
    case BondFault::priceOutOfRange:
        return "the price is outside 0 to 32767: check --coupon and --yield";
    }
    return {};
}

// ---- import ----

// The import's failure message, from the rows it wrote under its progress:
// one or two rows, then "Table unchanged". Empty when it went through.
std::string importFailure(const Offscreen& screen)
{
    constexpr int column = 25;
    std::string message;
    for (int row = 7; row <= 9; ++row) {
        const std::string text = screen.row(row, column);
        if (text == "Table unchanged - press a key") {
            return message;
        }
        message += (message.empty() ? "" : " ") + trimmed(text);
    }
    return {};
}

// The import's message with the report file named by its path as given, and
// the system's reason where it could not be read.
std::string importFailureWithPath(const std::string& message, const std::string& folder, const std::string& name)
{
    const std::string path = inFolder(folder, name);
    if (message == name + " cannot be read") {
        return path + " cannot be read: " + unreadableReason(path);
    }
    // "holt1.txt: ..." or "... not found in holt1.txt".
    std::string named = message;
    if (named.starts_with(name + ":")) {
        named.replace(0, name.size(), path);
    } else if (const std::size_t at = named.rfind(" in " + name); at != std::string::npos) {
        named.replace(at + 4, name.size(), path);
    }
    return named;
}

} // namespace

int usageError(std::ostream& err, const CommandDeclaration* c, const std::string& problem)
{
    const bool program = c == nullptr || c->name.empty();
    err << "pbond: " << (program ? std::string() : std::string(c->name) + ": ") << problem << '\n';
    printUsageLines(err, program ? *findCommand("") : *c);
    if (program) {
        err << "       pbond COMMAND [OPTIONS]\nRun \"pbond help\" for the options and commands.\n";
    } else {
        err << "Run \"pbond help " << c->name << "\" for more.\n";
    }
    return 2;
}

int runTable(const ParsedOptions& options, CommandIo& io)
{
    Offscreen screen;
    if (const std::string* csv = options.value("--load-csv")) {
        return loadCsv(screen, *csv, tablePath(options), io);
    }
    if (!loadTableOrSay(screen, tablePath(options), io)) {
        return 1;
    }
    if (options.has("--json")) {
        printTableJson(screen.p().table, io.out);
    } else if (options.has("--csv")) {
        printTableCsv(screen.p().table, io);
    } else {
        printTableText(screen, io.out);
    }
    return 0;
}

int runForecast(const ParsedOptions& options, CommandIo& io)
{
    Offscreen screen;
    if (!loadTableOrSay(screen, tablePath(options), io)) {
        return 1;
    }
    // The results screen as the menu draws it: the table, then the models.
    clearScreen(screen.con());
    showMarketTable(screen.con(), screen.p().table);
    showModelResults(screen.con(), screen.p().table);
    const std::vector<std::string> warnings = forecastWarnings(screen.p().table);
    for (const std::string& warning : warnings) {
        io.err << "pbond: warning: " << warning << '\n';
    }
    if (options.has("--json")) {
        printForecastJson(screen, warnings, io.out);
    } else {
        screen.printRows(io.out, 13, 23);
    }
    return 0;
}

int runPrice(const ParsedOptions& options, CommandIo& io)
{
    // The parser has checked every value: these readings cannot fail.
    YearMonthDay maturityDate;
    YearMonthDay todayDate;
    std::string ignored;
    readDate(*options.value("--maturity"), maturityDate, ignored);
    readDate(*options.value("--today"), todayDate, ignored);
    CalculatorState inputs;
    readFigure(*options.value("--coupon"), inputs.couponYield, ignored);
    readFigure(*options.value("--yield"), inputs.marketYield, ignored);
    const CalendarDate maturity{maturityDate.month, maturityDate.day, maturityDate.year};
    const CalendarDate today{todayDate.month, todayDate.day, todayDate.year};
    inputs.maturityMonth = maturity.month;
    inputs.maturityDay = maturity.day;
    inputs.maturityYear = maturity.year;
    inputs.todayMonth = today.month;
    inputs.todayDay = today.day;

    // The calculator's result block, as its c draws it from row 11.
    Offscreen screen;
    placeCursor(screen.con(), 11, 0);
    calculateBond(screen.con(), inputs, today.year);

    // The same steps again for the figures, and to tell a fault from a price.
    std::uint8_t status = 0;
    const CouponPeriod period = findCouponPeriod(maturity, today, inputs.couponYield, status);
    BondPrices prices;
    if (period.fault == BondFault::none) {
        prices = computeBondPrices(inputs.couponYield, inputs.marketYield, maturity, today, period, status);
    }
    if (period.fault != BondFault::none || prices.fault != BondFault::none) {
        return failure(io.err, priceFaultMessage(period.fault != BondFault::none ? period.fault : prices.fault));
    }
    if (options.has("--json")) {
        printPriceJson(period, prices, io.out);
    } else {
        screen.printRows(io.out, 11, 22);
    }
    return 0;
}

int runImport(const ParsedOptions& options, CommandIo& io)
{
    Offscreen screen;
    Program& p = screen.p();
    const std::string path = tablePath(options);
    // As the editor: the table starts from the file, where there is one; a
    // file that is not a table is never replaced.
    bool existed = false;
    std::string message;
    if (!mayReplaceTable(path, &p.table, existed, message)) {
        return failure(io.err, message);
    }
    const std::string* from = options.value("--from");
    if (from != nullptr) {
        p.reports.reportDirectory = from->c_str();
    }
    clearScreen(screen.con());
    importReports(screen.con(), p.files, p.reports, p.table,
                  options.has("--left") ? ImportMode::leftholt : ImportMode::holtfill);
    if (const std::string failed = importFailure(screen); !failed.empty()) {
        return failure(io.err, importFailureWithPath(failed, from != nullptr ? *from : std::string(),
                                                     std::string(p.reports.reportFileName.view())));
    }
    if (!writeTableFile(p.files, path, p.table, io.out, message)) {
        return failure(io.err, message);
    }
    if (isStandardStream(path)) {
        return 0; // the table itself is the output
    }
    io.savedTable = path;
    printTableText(screen, io.out);
    return 0;
}

int runHelp(const ParsedOptions& options, CommandIo& io)
{
    if (options.operands.empty()) {
        printOverview(io.out);
        return 0;
    }
    const CommandDeclaration* c = findCommand(options.operands[0]);
    if (c == nullptr || c->name.empty()) {
        return usageError(io.err, findCommand("help"), "no command \"" + options.operands[0] + "\" to help with");
    }
    printCommandHelp(io.out, *c);
    return 0;
}

namespace {

// Output that never arrived (a full disk, a closed pipe) is a failure, unless
// the command had already replaced the table: then status 1 would say
// nothing changed, so a note says it was saved, and only a note that cannot
// be written either ends with 1.
int finish(int status, CommandIo& io)
{
    errno = 0;
    if (io.out.flush()) {
        return status;
    }
    const int error = errno;
    const char* words = error != 0 ? systemErrorWords(error) : nullptr;
    const std::string reason = words != nullptr ? std::string(": ") + words : std::string();
    if (!io.savedTable.empty()) {
        io.err << "pbond: " << io.savedTable << " was saved, but the output could not be written" << reason << '\n';
        return io.err.flush() ? status : 1;
    }
    io.err << "pbond: cannot write the output" << reason << '\n';
    return 1;
}

std::string commandNames()
{
    std::string names;
    for (const CommandDeclaration& c : commandTable()) {
        if (!c.name.empty()) {
            names += (names.empty() ? "" : ", ") + std::string(c.name);
        }
    }
    return names;
}

int runWords(std::span<const char* const> arguments, ScreenSettings& settings, CommandIo& io)
{
    const CommandDeclaration& program = *findCommand("");
    ParsedOptions own;
    std::string problem;
    if (!parseOptions(program, arguments, true, own, problem)) {
        return usageError(io.err, nullptr, problem);
    }
    if (own.operands.empty()) {
        if (own.help) {
            printOverview(io.out);
            return 0;
        }
        if (own.has("--version")) {
            io.out << "pbond " << PBOND_VERSION << '\n';
            return 0;
        }
        settings.window = own.has("--window");
        const char* quiet = std::getenv("PBOND_QUIET");
        settings.quiet = own.has("--quiet") || (quiet != nullptr && std::strcmp(quiet, "1") == 0);
        if (const std::string* colours = own.value("--colours")) {
            settings.themeColours = *colours == "terminal" ? 1 : 0;
        }
        return -1;
    }
    const std::string& name = own.operands[0];
    const CommandDeclaration* command = findCommand(name);
    if (command == nullptr || name.empty()) {
        return usageError(io.err, nullptr, "unknown command \"" + name + "\" (the commands: " + commandNames() + ")");
    }
    if (own.help) { // pbond --help COMMAND
        printCommandHelp(io.out, *command);
        return 0;
    }
    if (!own.given.empty()) {
        return usageError(io.err, command,
                          std::string(own.given.front().first->name) + " is pbond's own option: a command's options "
                                                                       "come after its name");
    }
    std::vector<const char*> rest;
    for (std::size_t k = 1; k < own.operands.size(); ++k) {
        rest.push_back(own.operands[k].c_str());
    }
    ParsedOptions options;
    if (!parseOptions(*command, rest, false, options, problem)) {
        return usageError(io.err, command, problem);
    }
    if (options.help) {
        printCommandHelp(io.out, *command);
        return 0;
    }
    return command->run(options, io);
}

} // namespace

int runCommandLine(std::span<const char* const> arguments, ScreenSettings& settings, std::istream& in,
                   std::ostream& out, std::ostream& err)
{
    CommandIo io{out, err, {}, &in};
    const int status = runWords(arguments, settings, io);
    return status < 0 ? status : finish(status, io);
}
