#include "cli/command_line.h"
#include "cli/escaped_text.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <istream>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "calculator/calculator_state.h"
#include "calculator/price_outcome.h"
#include "cli/backtest_output.h"
#include "cli/series_output.h"
#include "cli/command_table.h"
#include "cli/commands.h"
#include "cli/fit_output.h"
#include "cli/json_text.h"
#include "cli/table_file.h"
#include "common/date_text.h"
#include "console/file_channel.h"
#include "market/market_csv.h"
#include "market/outside_text.h"
#include "market/table_lock.h"
#include "market/table_rows.h"
#include "market/table_store.h"
#include "models/empty_columns.h"
#include "models/forecast_report.h"
#include "reports/import_outcome.h"
#include "reports/report_import.h"
#include "reports/report_state.h"
#include "series/backtest.h"
#include "series/backtest_chart.h"
#include "series/backtest_document.h"
#include "series/backtest_refit.h"
#include "series/backtest_svg.h"
#include "series/coefficients_file.h"
#include "series/output_file.h"
#include "series/series_reader.h"

namespace {

// What a subcommand works on: the table and the file channel, no screen.
struct Workspace {
    std::uint8_t errorStatus = 0;
    FileChannel files;
    MarketTable table;
    ReportState reports;

    // The channel reports into errorStatus, so the pointer is set before any file work. The titles
    // are put in at once because the JSON takes them from the table.
    Workspace()
    {
        files.errorStatus = &errorStatus;
        setSeriesTitles(table);
    }
    // files holds the address of this object's own errorStatus. A copy would go on pointing into
    // the original, so copying is ruled out.
    Workspace(const Workspace&) = delete;
    Workspace& operator=(const Workspace&) = delete;
};

// Rows of text as a screen shows them, each without its trailing blanks.
template <std::size_t n> void printRows(std::ostream& out, const std::array<TextLine, n>& rows, std::size_t count = n)
{
    // A count above n would read past the array; the callers here leave it at n.
    for (std::size_t r = 0; r < count; ++r) {
        std::string text(rows[r].view());
        // For a row that is all blanks the search gives npos, and npos + 1 wraps to 0, so the
        // whole text is erased and an empty line is printed.
        text.erase(text.find_last_not_of(' ') + 1);
        out << text << '\n';
    }
}

// Returns the status for failed work, so a command can end with "return failure(...)". The helpers
// that answer true or false drop the value and return false.
int failure(std::ostream& err, const std::string& message)
{
    err << "pbond: " << message << '\n';
    return 1;
}

// The result may also name a standard stream, so callers that lock or save test it with
// isStandardStream.
std::string tablePath(const ParsedOptions& options)
{
    const std::string* path = options.value("--table");
    return path != nullptr ? *path : std::string(marketFileName);
}

// The parts go out as plain numbers, unpadded and unchecked, so even a date that no calendar has
// still makes well-formed JSON.
std::string asOfJson(const MarketTable& table)
{
    return "{\"day\": " + std::to_string(table.asOfDay) + ", \"month\": " + std::to_string(table.asOfMonth) +
           ", \"year\": " + std::to_string(table.asOfYear) + "}";
}

// The table a reading command works on: the file must be there and be a
// table.
bool loadTableOrSay(Workspace& work, const std::string& path, CommandIo& io)
{
    std::string message;
    if (!readTableFile(work.files, path, *io.in, work.table, message)) {
        failure(io.err, message);
        return false;
    }
    return true;
}

// A folder a save could not list, so the temporary files that saves cut off
// there left cannot be looked for: said once.
void noteUnlistedFolder(const FileChannel& files, CommandIo& io)
{
    if (files.save.listError != 0) {
        io.err << "pbond: note: " << folderOf(files.save.target) << " cannot be listed ("
               << systemErrorText(files.save.listError)
               << "), so temporary files that cut-off saves left there are not removed\n";
    }
}

// A note of a command that did its work: a table saved, but perhaps not on
// disk yet.
void noteIfSaid(const std::string& note, CommandIo& io)
{
    if (!note.empty()) {
        io.err << "pbond: " << note << '\n';
    }
}

// An output file whose bytes landed but whose flush failed.
void noteIfNotOnDisk(const FileChannel& files, const std::string& path, CommandIo& io)
{
    if (files.lastSave.result == ReplaceResult::notDurable) {
        noteIfSaid(path + " written but may not be on disk yet: " + saveFailureText(files), io);
    }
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
        out << (i > 1 ? ", " : "") << "{\"key\": " << jsonString(seriesKeys[i])
            << ", \"title\": " << jsonString(seriesTitle(static_cast<int>(i)))
            << ", \"present\": " << plainFigure(table.presentColumn[i])
            << ", \"oneMonthBack\": " << plainFigure(table.oneMonthBackColumn[i])
            << ", \"twoMonthsBack\": " << plainFigure(table.twoMonthsBackColumn[i]) << '}';
    }
    out << "]}\n";
}

// The CSV of what is stored; where --load-csv would refuse it (a date the
// editor let through, a figure too long for the text form), a note says so.
void printTableCsv(const MarketTable& table, CommandIo& io)
{
    const std::string csv = marketTableCsv(table);
    io.out << csv;
    // The reader fills the table it is given, so the trial reading works on a copy. By now the CSV
    // is already out; the note goes to err so that it cannot mix with the CSV, and the exit status
    // stays 0.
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

// A command that writes the table holds its folder's lock while it runs;
// false (and said) when another pbond holds it, or when the folder cannot be
// locked and --no-lock was not given.
bool lockTableOrSay(TableLock& lock, const std::string& path, const ParsedOptions& options, std::ostream& err)
{
    if (isStandardStream(path)) {
        return true;
    }
    if (const std::string refused = lockRefusal(lock, path.c_str(), options.has("--no-lock")); !refused.empty()) {
        failure(err, refused);
        return false;
    }
    return true;
}

// The start of a command that replaces the table: its folder's lock taken,
// and the file there a table or none (then `table`, when not null, holds
// the one there is). False when it may not go on, and said.
bool startReplacing(Workspace& work, const std::string& path, MarketTable* table, TableLock& lock,
                    const ParsedOptions& options, CommandIo& io)
{
    if (!lockTableOrSay(lock, path, options, io.err)) {
        return false;
    }
    // A file that is not a table is never replaced.
    std::string message;
    if (!mayReplaceTable(work.files, path, table, message)) {
        failure(io.err, message);
        return false;
    }
    return true;
}

// The end of it: the table saved, or sent to standard output for "-"; a
// saved table printed as the editor shows it when `print` says so.
int saveReplacement(Workspace& work, const std::string& path, const MarketTable& table, bool print, CommandIo& io)
{
    std::string message;
    if (!writeTableFile(work.files, path, table, io.out, message)) {
        return failure(io.err, message);
    }
    noteIfSaid(message, io);
    noteUnlistedFolder(work.files, io);
    if (isStandardStream(path)) {
        return 0; // the table itself is the output
    }
    io.savedTable = path;
    if (print) {
        printTableText(table, io.out);
    }
    return 0;
}

int loadCsv(Workspace& work, const std::string& csvPath, const std::string& path, const ParsedOptions& options,
            CommandIo& io)
{
    TableLock lock;
    if (!startReplacing(work, path, nullptr, lock, options, io)) {
        return 1;
    }
    std::string text;
    std::string message;
    if (!readTextFile(csvPath, *io.in, csvByteLimit, text, message)) {
        return failure(io.err, message);
    }
    MarketTable loaded = work.table;
    CsvProblem problem;
    if (!readMarketTableCsv(text, loaded, problem)) {
        const std::string name = isStandardStream(csvPath) ? std::string("standard input") : csvPath;
        return failure(io.err, name + ": line " + std::to_string(problem.line) + ": " + problem.problem);
    }
    return saveReplacement(work, path, loaded, false, io);
}

// ---- forecast ----

// With --coefficients, both models' coefficients from that file; false when
// it gives none (and says why).
bool readCoefficientsOrSay(Workspace& work, const ParsedOptions& options, ModelCoefficients& coefficients,
                           CommandIo& io)
{
    const std::string* path = options.value("--coefficients");
    if (path == nullptr) {
        return true;
    }
    if (const std::string problem = readCoefficientsFile(work.files, *path, coefficients); !problem.empty()) {
        failure(io.err, problem);
        return false;
    }
    return true;
}

// A warning for each column the models read that is all zero.
std::vector<std::string> forecastWarnings(const MarketTable& table)
{
    std::vector<std::string> warnings;
    const auto empty = emptyModelColumns(table);
    // The column number runs from presentMonth to columnCount inclusive and picks both the flag
    // and the heading, so the two arrays must share that numbering.
    for (int column = presentMonth; column <= columnCount; ++column) {
        if (empty[static_cast<std::size_t>(column)]) {
            warnings.push_back(std::string("the ") + columnHeadings[static_cast<std::size_t>(column)] +
                               " column is all zero: the forecast means nothing without it");
        }
    }
    return warnings;
}

void printForecastJson(const MarketTable& table, const ForecastReport& report, const std::vector<std::string>& warnings,
                       std::ostream& out)
{
    out << "{\"asOf\": " << asOfJson(table) << ", \"models\": [";
    for (std::size_t m = 0; m < report.models.size(); ++m) {
        const ModelForecast& model = report.models[m];
        const HoldingComparison& h = model.holdings;
        out << (m > 0 ? ", " : "") << "{\"model\": " << m + 1
            << ", \"predictDate\": " << jsonString(std::string(model.predictLabel.trimmed().view()))
            << ", \"presentDate\": " << jsonString(std::string(model.presentLabel.trimmed().view()))
            << ", \"predicted\": " << plainFigure(model.forecast)
            << ", \"present\": " << plainFigure(model.presentYield)
            << ", \"bonds\": {\"yield\": " << plainFigure(h.bondYield) << ", \"return\": " << plainFigure(h.bondReturn)
            << "}, \"bills\": {\"yield\": " << plainFigure(h.billYield) << ", \"return\": " << plainFigure(h.billReturn)
            << "}}";
    }
    out << "], \"warnings\": [";
    for (std::size_t k = 0; k < warnings.size(); ++k) {
        out << (k > 0 ? ", " : "") << jsonString(warnings[k]);
    }
    out << "]}\n";
}

// ---- price ----

// A price as the calculator shows it in 32nds or 16ths: "80.5".
std::string pointsAndParts(Decimal price, std::int16_t n)
{
    // The part after the point is a count of n-ths, not a decimal fraction. With n = 32, 80.15625
    // is 80 and 5/32 and comes out as "80.5", while 80 and 15/32 comes out as "80.15". The JSON
    // therefore carries these as strings beside the plain figures.
    const FractionalPrice parts = fractionalPrice(price, n);
    return std::to_string(parts.points) + "." + std::to_string(parts.parts);
}

// Must be called only for an outcome without a fault, as runPrice does. The conventional prices
// are given as figures and in 32nds, the zero's price as a figure and in 16ths.
void printPriceJson(const CouponPeriod& period, const BondPrices& prices, std::ostream& out)
{
    out << "{\"daysSinceCoupon\": " << period.daysSinceCoupon << ", \"daysToNextCoupon\": " << period.daysToNextCoupon
        << ", \"daysInPeriod\": " << period.daysInPeriod << ", \"accrued\": " << plainFigure(period.accruedInterest)
        << ", \"paymentsRemaining\": " << period.paymentsRemaining
        << ", \"conventional\": {\"withAccrued\": " << plainFigure(prices.dirtyPrice)
        << ", \"withoutAccrued\": " << plainFigure(prices.cleanPrice)
        << ", \"withAccrued32nds\": " << jsonString(pointsAndParts(prices.dirtyPrice, 32))
        << ", \"withoutAccrued32nds\": " << jsonString(pointsAndParts(prices.cleanPrice, 32))
        << "}, \"zero\": {\"price\": " << plainFigure(prices.zeroPrice)
        << ", \"sixteenths\": " << jsonString(pointsAndParts(prices.zeroPrice, 16)) << "}}\n";
}

// ---- import ----

// The import's failure in one line, the report file named by its path in
// --from, with the system's reason where it could not be read.
std::string importFailureText(const ImportFailure& failure, const std::string& folder)
{
    const std::string name(failure.fileName.view());
    const std::string path = inFolder(folder, name);
    // An unreadable file is worded here and not by importFailureMessage. If there is no error
    // number, or no words for it, the reason is worked out from the path instead.
    if (failure.fault == ImportFault::unreadable) {
        const char* words = failure.systemError != 0 ? systemErrorWords(failure.systemError) : nullptr;
        return path + " cannot be read: " + (words != nullptr ? std::string(words) : unreadableReason(path));
    }
    const ImportMessage message = importFailureMessage(failure);
    std::string text(message.where.view());
    if (!message.why.empty()) {
        text += " " + std::string(message.why.view());
    }
    // "holt1.txt: ...", "holt1.txt is too large: ..." or "... not found in
    // holt1.txt".
    if (text.starts_with(name + ":") || text.starts_with(name + " ")) {
        // The character after the name is tested too, so a longer word that merely begins with the
        // name is left alone.
        text.replace(0, name.size(), path);
    } else if (const std::size_t at = text.rfind(" in " + name); at != std::string::npos) {
        // The 4 skips the characters of " in ", so only the name is replaced. Searching from the
        // end takes the last mention, and a message that fits neither pattern stays as it was.
        text.replace(at + 4, name.size(), path);
    }
    return text;
}

// Nobody watches a subcommand's import.
class NoProgress final : public ImportProgress {
public:
    void stepped() override {}
};

// ---- series files ----

std::string joinedLines(const std::vector<std::string>& lines)
{
    // Each line gets its newline, the last one too, so the text ends with one; no lines at all
    // give an empty text.
    std::string text;
    for (const std::string& line : lines) {
        text += line + '\n';
    }
    return text;
}

SlashOrder slashOrderOption(const ParsedOptions& options)
{
    const std::string* order = options.value("--date-order");
    if (order == nullptr) {
        return SlashOrder::unknown;
    }
    return *order == "mdy" ? SlashOrder::monthFirst : SlashOrder::dayFirst;
}

// Every problem of the folder, a line each.
int seriesFailure(std::ostream& err, const std::vector<std::string>& problems)
{
    for (const std::string& problem : problems) {
        err << "pbond: " << problem << '\n';
    }
    return 1;
}

// pbond import --series DIR --as-of DATE: all or nothing, like the reports.
int runSeriesImport(const ParsedOptions& options, CommandIo& io)
{
    const CommandDeclaration* c = findCommand("import");
    const std::string* folder = options.value("--series");
    const std::string* asOf = options.value("--as-of");
    if (options.has("--left") || options.value("--from") != nullptr) {
        return usageError(io.err, c, "--series goes without --left and --from");
    }
    if (folder == nullptr || asOf == nullptr) {
        return usageError(io.err, c,
                          folder != nullptr ? "--series needs --as-of"
                          : asOf != nullptr ? "--as-of needs --series"
                                            : "--date-order needs --series");
    }
    const CivilDate date = readYearMonthDay(*asOf).date; // checked by the parser
    Workspace work;
    const std::string path = tablePath(options);
    TableLock lock;
    if (!startReplacing(work, path, nullptr, lock, options, io)) {
        return 1;
    }
    const SeriesTableRead built = readSeriesTable(work.files, *folder, date, slashOrderOption(options));
    if (!built.problems.empty()) {
        return seriesFailure(io.err, built.problems);
    }
    return saveReplacement(work, path, built.table, true, io);
}

} // namespace

// Says what was wrong, then how the command is used, and returns 2, the status for usage errors. A
// null pointer or the unnamed entry stands for the program itself, and the message then carries no
// command name.
int usageError(std::ostream& err, const CommandDeclaration* c, const std::string& problem)
{
    const bool program = c == nullptr || c->name.empty();
    err << "pbond: " << (program ? std::string() : std::string(c->name) + ": ") << problem << '\n';
    printUsageLines(err, program ? *findCommand("") : *c);
    if (program) {
        // The seven leading blanks line this form up under the text that follows "usage: ".
        err << "       pbond COMMAND [OPTIONS]\nRun \"pbond help\" for the options and commands.\n";
    } else {
        err << "Run \"pbond help " << c->name << "\" for more.\n";
    }
    return 2;
}

int runTable(const ParsedOptions& options, CommandIo& io)
{
    Workspace work;
    if (const std::string* csv = options.value("--load-csv")) {
        return loadCsv(work, *csv, tablePath(options), options, io);
    }
    if (!loadTableOrSay(work, tablePath(options), io)) {
        return 1;
    }
    if (options.has("--json")) {
        printTableJson(work.table, io.out);
    } else if (options.has("--csv")) {
        printTableCsv(work.table, io);
    } else {
        printTableText(work.table, io.out);
    }
    return 0;
}

int runForecast(const ParsedOptions& options, CommandIo& io)
{
    Workspace work;
    ModelCoefficients coefficients{};
    if (!readCoefficientsOrSay(work, options, coefficients, io) || !loadTableOrSay(work, tablePath(options), io)) {
        return 1;
    }
    const ForecastReport report =
        options.has("--coefficients")
            ? forecastReport(work.table, ModelPair{coefficients[0].model(), coefficients[1].model()})
            : forecastReport(work.table);
    const std::vector<std::string> warnings = forecastWarnings(work.table);
    for (const std::string& warning : warnings) {
        io.err << "pbond: warning: " << warning << '\n';
    }
    if (options.has("--json")) {
        // The as-of date as the results screen leaves it in the table.
        keepReportedAsOfDate(work.table, report);
        printForecastJson(work.table, report, warnings, io.out);
    } else {
        printRows(io.out, forecastReportRows(report));
    }
    return 0;
}

int runPrice(const ParsedOptions& options, CommandIo& io)
{
    // The parser has checked every value: these readings cannot fail.
    const CivilDate maturity = readYearMonthDay(*options.value("--maturity")).date;
    const CivilDate today = readYearMonthDay(*options.value("--today")).date;
    CalculatorState inputs;
    std::string ignored;
    readFigure(*options.value("--coupon"), inputs.couponYield, ignored);
    readFigure(*options.value("--yield"), inputs.marketYield, ignored);
    const PriceOutcome outcome = priceBond(maturity, today, inputs.couponYield, inputs.marketYield);
    if (outcome.fault != BondFault::none) {
        return failure(io.err, bondFaultOptionMessage(outcome.fault));
    }
    if (options.has("--json")) {
        printPriceJson(outcome.period, outcome.prices, io.out);
    } else {
        printRows(io.out, priceOutcomeRows(outcome));
    }
    return 0;
}

int runImport(const ParsedOptions& options, CommandIo& io)
{
    if (options.value("--series") != nullptr || options.value("--as-of") != nullptr ||
        options.value("--date-order") != nullptr) {
        return runSeriesImport(options, io);
    }
    Workspace work;
    const std::string path = tablePath(options);
    // As the editor: the table starts from the file, where there is one.
    TableLock lock;
    if (!startReplacing(work, path, &work.table, lock, options, io)) {
        return 1;
    }
    const std::string* from = options.value("--from");
    NoProgress progress;
    const ImportOutcome outcome = readReportFiles(work.files, work.reports, work.table,
                                                  options.has("--left") ? ImportMode::leftholt : ImportMode::holtfill,
                                                  from != nullptr ? from->c_str() : nullptr, progress);
    if (!outcome.filled()) {
        return failure(io.err, importFailureText(outcome.failure, from != nullptr ? *from : std::string()));
    }
    return saveReplacement(work, path, outcome.table, true, io);
}

// The series of --series (with --date-order); false when they cannot be
// read, and the reasons said.
bool readSeriesOrSay(Workspace& work, const ParsedOptions& options, SeriesSet& set, CommandIo& io)
{
    const std::vector<std::string> problems =
        readSeriesFolder(work.files, *options.value("--series"), set, slashOrderOption(options));
    if (!problems.empty()) {
        seriesFailure(io.err, problems);
        return false;
    }
    return true;
}

// --from, --to and --day, which the parser has checked as months and a day;
// false when --to comes before --from.
bool readBacktestPeriod(const ParsedOptions& options, BacktestPeriod& period)
{
    const CivilDate from = readYearMonth(*options.value("--from")).date;
    const CivilDate to = readYearMonth(*options.value("--to")).date;
    period.fromYear = from.year;
    period.fromMonth = from.month;
    period.toYear = to.year;
    period.toMonth = to.month;
    if (const std::string* day = options.value("--day")) {
        period.day = static_cast<std::int16_t>(std::stoi(*day));
    }
    return monthsInPeriod(period) > 0;
}

// --refit expanding | rolling=N and --min-months M; the problem, empty when
// they are right. A refit needs more months than Model 2 has terms.
std::string readRefitSettings(const ParsedOptions& options, RefitSettings& refit)
{
    const std::string* kind = options.value("--refit");
    const std::string* least = options.value("--min-months");
    if (kind == nullptr) {
        return least != nullptr ? "--min-months goes with --refit" : "";
    }
    const long fewest = static_cast<long>(model2.terms.size()) + 1;
    std::string problem;
    long value = 0;
    if (least != nullptr) {
        if (!readWholeNumber(*least, fewest, 100000, value, problem)) {
            return "--min-months " + problem;
        }
        refit.minMonths = static_cast<int>(value);
    }
    constexpr std::string_view rolling = "rolling=";
    if (*kind == "expanding") {
        refit.window = RefitWindow::expanding;
    } else if (kind->starts_with(rolling)) {
        const std::string n = kind->substr(rolling.size());
        if (!readWholeNumber(n, fewest, 100000, value, problem)) {
            return "--refit rolling=N: " + problem;
        }
        refit.window = RefitWindow::rolling;
        refit.rollingMonths = static_cast<int>(value);
        if (refit.rollingMonths < refit.minMonths) {
            return "--refit rolling=" + n + " learns from fewer months than --min-months (" +
                   std::to_string(refit.minMonths) + ") asks for";
        }
    } else {
        return "--refit must be expanding or rolling=N, not \"" + *kind + "\"";
    }
    return {};
}

// What is wrong with backtest's options, or nothing; the settings and the
// refit's as they give them.
std::string backtestOptionsProblem(const ParsedOptions& options, BacktestSettings& settings, RefitSettings& refit)
{
    if (options.has("--window") && !options.has("--chart")) {
        return "--window goes with --chart";
    }
    if (!readBacktestPeriod(options, settings.period)) {
        return "--to comes before --from";
    }
    if (std::string problem = readRefitSettings(options, refit); !problem.empty()) {
        return problem;
    }
    if (const std::string* returns = options.value("--returns")) {
        if (*returns != "bond" && *returns != "linear") {
            return "--returns must be bond or linear, not \"" + *returns + "\"";
        }
        settings.bondLeg = *returns == "linear" ? BondLeg::linear : BondLeg::bond;
    }
    if (const std::string* cost = options.value("--cost")) {
        std::string ignored;
        readFigure(*cost, settings.switchCost, ignored);
        if (settings.switchCost.stored < 0 || settings.switchCost.stored > 10000000) {
            return "--cost \"" + *cost + "\" is not a percentage from 0 to 100";
        }
    }
    const auto toOutput = [&](const char* option) {
        const std::string* path = options.value(option);
        return path != nullptr && isStandardStream(*path);
    };
    if (toOutput("--document") + toOutput("--svg") + options.has("--json") + options.has("--csv") +
                options.has("--chart") >
            1 &&
        (toOutput("--document") || toOutput("--svg"))) {
        return "one output at a time on standard output: --document -, --svg -, --json, --csv or --chart";
    }
    return {};
}

// The two fixed models (the file's where --coefficients gave one), and with
// --refit the two refitted each month.
std::vector<Forecaster> backtestForecasters(const ParsedOptions& options, const BacktestMonths& months,
                                            const ModelCoefficients& coefficients, const RefitSettings& refit)
{
    std::vector<Forecaster> forecasters;
    if (options.has("--coefficients")) {
        forecasters = {fixedForecaster("Model 1 (file)", coefficients[0].model(), months),
                       fixedForecaster("Model 2 (file)", coefficients[1].model(), months)};
    } else {
        forecasters = fixedForecasters(months);
    }
    if (options.has("--refit")) {
        forecasters.push_back(refitForecaster("Model 1 refit", model1, months, refit));
        forecasters.push_back(refitForecaster("Model 2 refit", model2, months, refit));
    }
    return forecasters;
}

// The document or the picture at path: to standard output for "-"
// (toStandardOutput then set), else into its file. False, with the message
// said, where the file cannot be written.
bool writeBacktestOutput(Workspace& work, const std::string& path, const std::string& text, CommandIo& io,
                         bool& toStandardOutput)
{
    if (isStandardStream(path)) {
        io.out << text;
        toStandardOutput = true;
    } else if (const std::string reason = writeOutputFile(work.files, path, text); !reason.empty()) {
        failure(io.err, path + " not written: " + reason);
        return false;
    } else {
        noteIfNotOnDisk(work.files, path, io);
        noteUnlistedFolder(work.files, io);
    }
    return true;
}

int runBacktest(const ParsedOptions& options, CommandIo& io)
{
    const CommandDeclaration* c = findCommand("backtest");
    BacktestSettings settings;
    RefitSettings refit;
    if (const std::string problem = backtestOptionsProblem(options, settings, refit); !problem.empty()) {
        return usageError(io.err, c, problem);
    }
    if (options.has("--chart") && io.screen == nullptr) {
        return failure(io.err, "backtest --chart: no screen to show it on");
    }
    // The outputs never go over the table, nor over each other.
    std::vector<OutputTarget> outputs;
    for (const char* option : {"--document", "--svg"}) {
        if (const std::string* path = options.value(option)) {
            outputs.push_back({option, *path});
        }
    }
    if (const std::string refused = outputTargetsRefusal(outputs, {marketFileName, tablePath(options)});
        !refused.empty()) {
        return failure(io.err, refused);
    }
    Workspace work;
    SeriesSet set;
    if (!readSeriesOrSay(work, options, set, io)) {
        return 1;
    }
    ModelCoefficients coefficients{};
    if (!readCoefficientsOrSay(work, options, coefficients, io)) {
        return 1;
    }
    const BacktestMonths months = collectBacktestMonths(set, settings);
    const std::vector<Forecaster> forecasters = backtestForecasters(options, months, coefficients, refit);
    const BacktestResult result = judgeBacktest(months, forecasters);
    // A picture of no month would be empty axes: refused before anything
    // is written.
    if (const std::string* picture = options.value("--svg"); picture != nullptr && result.months.empty()) {
        return failure(io.err, *picture + " not written: no month of the period could be judged");
    }
    // Nor is a backtest of no month a result: the summary of a plain run
    // still lists why each month was skipped, and the run ends with 1.
    if (result.months.empty()) {
        const bool summary = !options.has("--document") && !options.has("--chart");
        if (summary) {
            printBacktestText(result, io.out, options.has("--wide"));
        }
        return failure(io.err, "no month of the period could be judged: all " + std::to_string(result.skipped.size()) +
                                   " were skipped" + (summary ? ", as the list above says" : ""));
    }
    // "-" sends the document or the picture to standard output, in place of
    // the summary.
    bool toStandardOutput = false;
    if (const std::string* document = options.value("--document");
        document != nullptr &&
        !writeBacktestOutput(work, *document, joinedLines(backtestDocument(result)), io, toStandardOutput)) {
        return 1;
    }
    if (const std::string* picture = options.value("--svg");
        picture != nullptr && !writeBacktestOutput(work, *picture, backtestSvg(result), io, toStandardOutput)) {
        return 1;
    }
    if (toStandardOutput) {
        return 0;
    }
    if (options.has("--chart")) {
        io.screen->chart = backtestChartFigures(result);
        io.screen->window = options.has("--window");
        return -1;
    }
    if (options.has("--json")) {
        printBacktestJson(result, io.out);
    } else if (options.has("--csv")) {
        printBacktestCsv(result, io.out);
    } else {
        printBacktestText(result, io.out, options.has("--wide"));
    }
    return 0;
}

int runSeries(const ParsedOptions& options, CommandIo& io)
{
    if (options.operands.empty()) {
        return usageError(io.err, findCommand("series"), "which folder? (pbond series DIR)");
    }
    const std::string& folder = options.operands[0];
    Workspace work;
    SeriesSet set;
    if (const std::vector<std::string> problems = readSeriesFolder(work.files, folder, set, slashOrderOption(options));
        !problems.empty()) {
        return seriesFailure(io.err, problems);
    }
    if (options.has("--json")) {
        printSeriesJson(folder, set, io.out);
    } else {
        printSeriesText(folder, set, io.out);
    }
    return 0;
}

int runFit(const ParsedOptions& options, CommandIo& io)
{
    BacktestSettings settings;
    if (!readBacktestPeriod(options, settings.period)) {
        return usageError(io.err, findCommand("fit"), "--to comes before --from");
    }
    if (const std::string* path = options.value("--save")) {
        if (const std::string refused = outputTargetsRefusal({{"--save", *path}}, {marketFileName}); !refused.empty()) {
            return failure(io.err, refused);
        }
    }
    Workspace work;
    SeriesSet set;
    if (!readSeriesOrSay(work, options, set, io)) {
        return 1;
    }
    const BacktestMonths months = collectBacktestMonths(set, settings);
    const ModelsFit fit = fitModels(months);
    if (const std::string* path = options.value("--save")) {
        const BacktestPeriod& p = settings.period;
        std::string text;
        std::string problem;
        const std::string madeBy = "made by pbond fit over " + std::to_string(months.months.size()) +
                                   " months, --from " + *options.value("--from") + " --to " + *options.value("--to") +
                                   " --day " + std::to_string(p.day) + ",\n--series " + *options.value("--series");
        if (!fitCoefficientsText(fit, madeBy, text, problem)) {
            return failure(io.err, *path + " not written: " + problem);
        }
        if (const std::string reason = writeOutputFile(work.files, *path, text); !reason.empty()) {
            return failure(io.err, *path + " not written: " + reason);
        }
    }
    if (options.has("--json")) {
        printFitJson(months, fit, io.out);
    } else {
        printFitText(months, fit, io.out);
    }
    return 0;
}

int runHelp(const ParsedOptions& options, CommandIo& io)
{
    if (options.operands.empty()) {
        printOverview(io.out);
        return 0;
    }
    const CommandDeclaration* c = findCommand(options.operands[0]);
    // An empty operand would find the program's unnamed entry, which is no command to help with,
    // so it is refused like an unknown name. Operands after the first are not looked at.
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
    // Cleared first, since a flush can fail without setting errno and an older value would then be
    // reported as the reason.
    errno = 0;
    // A stream stays failed once a write has failed, so this also catches output lost earlier in
    // the command, not just in this flush.
    if (io.out.flush()) {
        return status;
    }
    // Copied at once, before a later call can change it.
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

// Joins the names in table order, leaving out the program's unnamed entry, for the message about
// an unknown command.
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

// The full-screen program's settings from pbond's own options; false, with
// the problem, where they do not go together.
bool fillScreenSettings(const ParsedOptions& own, ScreenSettings& settings, std::string& problem)
{
    settings.window = own.has("--window");
    if (!settings.window && (own.has("--scale") || own.has("--folder"))) {
        problem = "--scale and --folder go with --window";
        return false;
    }
    if (const std::string* scale = own.value("--scale")) {
        settings.integerScale = *scale == "integer";
    }
    if (const std::string* folder = own.value("--folder")) {
        settings.folder = *folder;
    }
    const char* quiet = std::getenv("PBOND_QUIET");
    settings.quiet = own.has("--quiet") || (quiet != nullptr && std::strcmp(quiet, "1") == 0);
    settings.noLock = own.has("--no-lock");
    if (const std::string* colours = own.value("--colours")) {
        settings.themeColours = *colours == "terminal" ? 1 : 0;
    }
    return true;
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
        if (!fillScreenSettings(own, settings, problem)) {
            return usageError(io.err, nullptr, problem);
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

bool onlyScreenArguments(std::span<const char* const> arguments, ScreenSettings& settings)
{
    ParsedOptions own;
    std::string problem;
    return parseOptions(*findCommand(""), arguments, true, own, problem) && own.operands.empty() && !own.help &&
           !own.has("--version") && fillScreenSettings(own, settings, problem);
}

int runCommandLine(std::span<const char* const> arguments, ScreenSettings& settings, std::istream& in,
                   std::ostream& out, std::ostream& err)
{
    // Every message goes out escaped: a file's bytes or name, or an
    // argument, never reaches the terminal as control bytes.
    EscapingBuffer escaping(err.rdbuf());
    std::ostream safeErr(&escaping);
    CommandIo io{out, safeErr, {}, &in, &settings, &err};
    const int status = runWords(arguments, settings, io);
    return status < 0 ? status : finish(status, io);
}
