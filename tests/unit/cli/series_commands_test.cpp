// pbond import --series and pbond backtest on folders the tests write: the
// table saved whole or not at all, the refusals' words, the outputs.

#include "cli/command_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "market/market_test_support.h"
#include "market/outside_text.h"
#include "models/forecast_models.h"
#include "series/series_file.h"
#include "series/series_files.h"
#include "support/command_run.h"

namespace {

using Outcome = CommandOutcome;

Outcome run(const std::vector<std::string>& words)
{
    return runCommand(words);
}

// What a series' values start from: its number times 100, so each cell
// says where it came from; the yields and rates, percentages, its number
// times 10 (the 30-year yield the month alone, a yield a bond can be priced
// at).
int seriesBase(int s)
{
    // Series 1 gives 3.5 in March, series 2 gives 23.5 and series 3 gives 303.5, once writeFolder
    // has added the month and the half.
    return s == 1 ? 0 : s == 2 || s == 4 ? s * 10 : s * 100;
}

// Every series every day of 2024 up to June 15; the value is the series'
// base plus the month.
void writeFolder(const ScratchDirectory& dir)
{
    // Series are numbered from 1, and each file is called by the series' own name, which is how
    // the commands find it in the folder. A value changes only with the month, so a test can tell
    // which month was read but not which day.
    for (int s = 1; s <= seriesCount; ++s) {
        dir.write(std::string(seriesNames[static_cast<std::size_t>(s)].ownName) + ".csv",
                  seriesFileText(
                      {2024, 1, 1}, {2024, 6, 15},
                      [s](CivilDate d) { return std::to_string(seriesBase(s) + d.month) + ".5"; }, s == 3));
    }
}

// The expected table is put together by hand and compared as a whole file image, so a wrong title,
// date or column shows as well as a wrong figure. The same image is compared again after each
// refusal, to prove that the saved file was not touched.
TEST(SeriesImportCommand, SavesTheTableForTheDateOrLeavesTheFileAsItWas)
{
    ScratchDirectory dir;
    writeFolder(dir);
    const std::string table = dir.file("t.dat");

    const Outcome done = run({"import", "--series", dir.path, "--as-of", "2024-03-31", "--table", table});
    ASSERT_EQ(done.status, 0) << done.err;
    MarketTable expected;
    setSeriesTitles(expected);
    expected.asOfDay = 31;
    expected.asOfMonth = 3;
    expected.asOfYear = 2024;
    for (std::size_t s = 1; s <= seriesCount; ++s) {
        const auto stored = [s](int month) {
            // Stored figures count hundred-thousandths: for series 2 in March, (20 + 3) * 100000 +
            // 50000 = 2350000, which is 23.50000.
            return (static_cast<std::int64_t>(seriesBase(static_cast<int>(s))) + month) * 100000 + 50000;
        };
        // February has no 31st, so one month back from March 31 has to end on a February day. A
        // date that ran over into March would give series 1 the value 3.5 here instead of 2.5.
        expected.presentColumn[s] = fromStored(stored(3));
        expected.oneMonthBackColumn[s] = fromStored(stored(2));
        expected.twoMonthsBackColumn[s] = fromStored(stored(1));
    }
    EXPECT_EQ(dir.read("t.dat"), marketFileImage(expected));
    // Written as price's --today takes a date, without the zeros: the same.
    ASSERT_EQ(run({"import", "--series", dir.path, "--as-of", "2024-3-31", "--table", dir.file("u.dat")}).status, 0);
    EXPECT_EQ(dir.read("u.dat"), dir.read("t.dat"));
    EXPECT_NE(done.out.find("30 YEAR T-BOND YIELD              3.50000            2.50000            1.50000"),
              std::string::npos)
        << done.out;

    // A week past the last observation: refused, the saved table untouched.
    const Outcome stale = run({"import", "--series", dir.path, "--as-of", "2024-06-23", "--table", table});
    // The search takes in the date itself and the seven days before it. June 15 is eight days
    // before June 23, just outside, so June 22 would be the last date that still finds it.
    EXPECT_EQ(stale.status, 1);
    EXPECT_EQ(stale.err, "pbond: no table for 2024-06-23: 30 YEAR T-BOND YIELD (bond30.csv): nothing from 2024-06-16 "
                         "to 2024-06-23, the last before is 2024-06-15\n");
    EXPECT_EQ(dir.read("t.dat"), marketFileImage(expected));

    dir.write("cad.csv", "DATE,X\n2024-01-01,1.3\n2024-01-02,1.2.3\n");
    const Outcome bad = run({"import", "--series", dir.path, "--as-of", "2024-03-31", "--table", table});
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.err, "pbond: " + dir.path +
                           "/cad.csv: line 3: \"1.2.3\" is not a number with a decimal point (4779.21, or "
                           "\"4,779.21\" in quotes)\n");
    EXPECT_EQ(dir.read("t.dat"), marketFileImage(expected));
}

// Two files are replaced by ones in other formats: tsx.csv can be settled from its own content,
// cad.csv cannot until the order of day and month is given.
TEST(SeriesCommand, ShowsHowEachFileWasReadOrEveryProblem)
{
    ScratchDirectory dir;
    writeFolder(dir);
    // Semicolons part the fields because the comma is the decimal mark. The rows run from newest
    // to oldest, and a lone point stands for a day without a value.
    dir.write("tsx.csv", "Datum;Schluss\n02.01.2024;20.000,5\n01.01.2024;.\n29.12.2023;19.999\n");
    // No number in these dates is above 12, so both orders give real dates. Read with the day
    // first they are February 1 and April 3, the dates expected below.
    dir.write("cad.csv", "Date,Close\n01/02/2024,1.35\n03/04/2024,1.36\n");

    const Outcome unsettled = run({"series", dir.path});
    EXPECT_EQ(unsettled.status, 1);
    // One file that cannot be settled holds back the report on the whole folder, so nothing may
    // reach standard output, not even for the good files.
    EXPECT_EQ(unsettled.out, "");
    EXPECT_EQ(unsettled.err, "pbond: " + dir.path +
                                 "/cad.csv: line 2: no date shows whether \"01/02/2024\" is MM/DD/YYYY or DD/MM/YYYY; "
                                 "say which with --date-order mdy or --date-order dmy\n");

    const Outcome text = run({"series", dir.path, "--date-order", "dmy"});
    ASSERT_EQ(text.status, 0) << text.err;
    // From January 1 to June 15, 2024, a leap year, there are 31 + 29 + 31 + 30 + 31 + 15 = 167
    // days, each with an observation.
    EXPECT_NE(text.out.find("\nS&P 500 STOCK INDEX: sp500.csv\n  column \"Close\", comma between fields, dates "
                            "YYYY-MM-DD\n  2024-01-01 to 2024-06-15: 167 observations, 0 missing days\n"
                            "  longest gap 1 days, 2024-01-01 to 2024-01-02\n"),
              std::string::npos)
        << text.out;
    EXPECT_NE(text.out.find("\nCANADIAN DOLLAR(PER $): cad.csv\n  column \"Close\", comma between fields, dates "
                            "DD/MM/YYYY\n  2024-02-01 to 2024-04-03: 2 observations"),
              std::string::npos)
        << text.out;
    // January 1 has a row but no value: it counts as the 1 missing day, not as an observation, and
    // does not shorten the gap, which runs 4 days from December 29 to January 2.
    EXPECT_NE(text.out.find("\nTORONTO STOCK EXCHANGE: tsx.csv\n  column \"Schluss\", semicolon between fields, "
                            "dates DD.MM.YYYY, newest first\n  2023-12-29 to 2024-01-02: 2 observations, 1 missing "
                            "days\n  longest gap 4 days, 2023-12-29 to 2024-01-02\n"),
              std::string::npos)
        << text.out;

    // The option is written with an equals sign here and as two words above; both must be taken.
    const Outcome json = run({"series", dir.path, "--date-order=dmy", "--json"});
    ASSERT_EQ(json.status, 0) << json.err;
    EXPECT_NE(json.out.find("{\"series\": 8, \"title\": \"TORONTO STOCK EXCHANGE\", \"file\": \"tsx.csv\", "
                            "\"column\": \"Schluss\", \"delimiter\": \"semicolon\", \"dates\": \"DD.MM.YYYY\", "
                            "\"newestFirst\": true, \"first\": \"2023-12-29\", \"last\": \"2024-01-02\", "
                            "\"observations\": 2, \"missingDays\": 1, \"longestGap\": {\"days\": 4, \"from\": "
                            "\"2023-12-29\", \"to\": \"2024-01-02\"}}]}\n"),
              std::string::npos)
        << json.out;
}

// The folder d is never made, so these refusals have to come from the command line alone, before a
// file is opened. A case that reached the folder would fail with another message.
TEST(SeriesCommands, UsageErrorsSayWhatIsWrong)
{
    struct Case {
        std::vector<std::string> words;
        const char* problem;
    };
    // A date in the right form that the calendar lacks, such as 2024-02-30, is told how many days
    // the month has; one that does not parse, such as 2024-3-x, is told the form expected.
    const Case cases[] = {
        {{"import", "--series", "d"}, "pbond: import: --series needs --as-of"},
        {{"import", "--date-order", "mdy"}, "pbond: import: --date-order needs --series"},
        {{"series"}, "pbond: series: which folder? (pbond series DIR)"},
        {{"import", "--series", "d", "--as-of", "2024-02-30"}, "pbond: import: --as-of: February 2024 has 29 days"},
        {{"import", "--series", "d", "--as-of", "2024-3-x"},
         "pbond: import: --as-of: \"2024-3-x\" is not a date Y-M-D"},
        {{"import", "--series", "d", "--as-of", "2024-02-01", "--left"},
         "pbond: import: --series goes without --left and --from"},
        {{"backtest", "--series", "d", "--from", "2024-01"}, "pbond: backtest: --to is missing"},
        {{"backtest", "--series", "d", "--from", "2024-13", "--to", "2024-12"},
         "pbond: backtest: --from: month must be from 1 to 12"},
        {{"backtest", "--series", "d", "--from", "2024-01", "--to", "24"},
         "pbond: backtest: --to: \"24\" is not a month YYYY-MM"},
        {{"backtest", "--series", "d", "--from", "2024-02", "--to", "2024-01"},
         "pbond: backtest: --to comes before --from"},
        {{"backtest", "--series", "d", "--from", "2024-01", "--to", "2024-01", "--day", "32"},
         "pbond: backtest: --day: \"32\" is not a day from 1 to 31"},
        {{"backtest", "--series", "d", "--from", "2024-01", "--to", "2024-01", "--json", "--csv"},
         "pbond: backtest: --json, --csv and --wide go one at a time"},
        {{"backtest", "--series", "d", "--from", "2024-01", "--to", "2024-01", "--returns", "perpetuity"},
         "pbond: backtest: --returns must be bond or linear, not \"perpetuity\""},
        {{"backtest", "--series", "d", "--from", "2024-01", "--to", "2024-01", "--cost", "-0.25"},
         "pbond: backtest: --cost \"-0.25\" is not a percentage from 0 to 100"},
        {{"backtest", "--series", "d", "--from", "2024-01", "--to", "2024-01", "--cost", "101"},
         "pbond: backtest: --cost \"101\" is not a percentage from 0 to 100"},
        {{"backtest", "--series", "d", "--from", "2024-01", "--to", "2024-01", "--document", "-", "--svg", "-"},
         "pbond: backtest: one output at a time on standard output: --document -, --svg -, --json, --csv or --chart"},
    };
    for (const Case& c : cases) {
        const Outcome r = run(c.words);
        EXPECT_EQ(r.status, 2) << c.problem;
        // The first line holds the problem; whatever follows it is left unchecked.
        EXPECT_EQ(r.err.substr(0, r.err.find('\n')), c.problem);
    }
}

// The data end on June 15. March, April and May can be judged against the first of the next month,
// but June needs a yield for July 1 and is skipped with the reason.
TEST(BacktestCommand, WritesARowPerMonthAndListsTheSkipped)
{
    ScratchDirectory dir;
    writeFolder(dir);
    const Outcome csv = run({"backtest", "--series", dir.path, "--from", "2024-03", "--to", "2024-06", "--csv"});
    ASSERT_EQ(csv.status, 0) << csv.err;
    std::istringstream lines(csv.out);
    std::string line;
    std::vector<std::string> rows;
    while (std::getline(lines, line)) {
        rows.push_back(line);
    }
    ASSERT_EQ(rows.size(), 5U); // the header, March to May, then June, which has no actual
    EXPECT_EQ(rows[0], "date,actual_date,bond_yield,bill_rate,model1_forecast,model1_position,model2_forecast,"
                       "model2_position,actual,bond_return,bill_return,model1_value,model2_value,bonds_value,"
                       "bills_value,skipped");
    // These 39 characters are the first four fields and their commas: the month's date, the date
    // it is judged on, and March's values of series 1 and series 2.
    EXPECT_EQ(rows[1].substr(0, 39), "2024-03-01,2024-04-01,3.50000,23.50000,");
    EXPECT_TRUE(rows[1].ends_with(",")) << rows[1]; // held: no reason
    // A skipped month keeps all 16 columns, so the file stays rectangular: the date, 14 empty
    // fields, then the reason, in quotes because it contains commas itself.
    EXPECT_EQ(rows[4], "2024-06-01,,,,,,,,,,,,,,,\"actual: 30 YEAR T-BOND YIELD (bond30.csv): nothing from "
                       "2024-06-24 to 2024-07-01, the last before is 2024-06-15\"");

    const Outcome json = run({"backtest", "--series", dir.path, "--from", "2024-03", "--to", "2024-06", "--json"});
    ASSERT_EQ(json.status, 0);
    // A skipped month still counts as asked for: 3 held and June make 4.
    EXPECT_NE(json.out.find("\"monthsAsked\": 4, \"monthsHeld\": 3,"), std::string::npos) << json.out;
    EXPECT_NE(json.out.find("{\"date\": \"2024-06-01\", \"reason\": \"actual: 30 YEAR T-BOND YIELD (bond30.csv): "
                            "nothing from 2024-06-24 to 2024-07-01, the last before is 2024-06-15\"}"),
              std::string::npos);
}

// The value after `"key": ` in `json`, from `from` on: a number, a quoted
// text without its quotes, or empty where the key is not there.
std::string jsonField(const std::string& json, const std::string& key, std::size_t from = 0)
{
    // The quotes, colon and blank belong to the search, so a key is not found inside a longer one
    // or as a value. The first match from `from` on wins, so a key that occurs in several objects
    // needs a start inside the right one.
    const std::string name = "\"" + key + "\": ";
    const std::size_t at = json.find(name, from);
    if (at == std::string::npos) {
        return {};
    }
    const std::size_t start = at + name.size();
    if (json[start] == '"') {
        // The text ends at the next quote, so this fits only values without an escaped quote in
        // them.
        return json.substr(start + 1, json.find('"', start + 1) - start - 1);
    }
    // A number ends at a comma or at the brace that closes its object. If neither follows, the
    // rest of the text is taken, which the test below relies on for the last value of its cut-out
    // month.
    return json.substr(start, json.find_first_of(",}", start) - start);
}

// One month of --json, each field against what it means, on figures the
// folder makes easy: March's table has a 30-year yield of 3.5 and a bill
// rate of 203.5, April's yield is 4.5. With the linear bond leg a bonds month
// earns B/12 + 100 (B - A)/B = -28.27933 (the quotient cut, then the twelfth),
// a bills month R/12 = 16.95833, and each value starts at 100.
TEST(BacktestCommand, EachFieldOfAJsonMonthHoldsWhatItsNameSays)
{
    ScratchDirectory dir;
    writeFolder(dir);
    const Outcome json = run(
        {"backtest", "--series", dir.path, "--from", "2024-03", "--to", "2024-03", "--returns", "linear", "--json"});
    ASSERT_EQ(json.status, 0) << json.err;
    const std::size_t month = json.out.find("\"months\": [{");
    ASSERT_NE(month, std::string::npos) << json.out;
    // The cut runs from the month list to the double brace that closes both the values and the
    // month. The search for it starts at "values", since objects before that could end in the same
    // way.
    const std::string m = json.out.substr(month, json.out.find("}}", json.out.find("\"values\"", month)) - month);
    // -1 / 3.5 cut to five places is -0.28571, times 100 is -28.571, and adding 3.5 / 12 = 0.29167
    // gives -28.27933. Bills earn 23.5 / 12 = 1.95833. Starting from 100, the two values become
    // 71.72067 and 101.95833.
    const struct {
        const char* key;
        const char* value;
    } fields[] = {
        {"date", "2024-03-01"},     {"actualDate", "2024-04-01"}, {"bondYield", "3.50000"},
        {"billRate", "23.50000"},  {"actual", "4.50000"},        {"bondReturn", "-28.27933"},
        {"billReturn", "1.95833"}, {"100% Bonds", "71.72067"},   {"100% Bills", "101.95833"},
    };
    for (const auto& f : fields) {
        EXPECT_EQ(jsonField(m, f.key), f.value) << f.key << " in " << m;
    }
    // Each model holds bonds only where its forecast gives the bond the
    // higher month, and its value moved by what it held.
    for (const char* model : {"Model 1", "Model 2"}) {
        // Both models' objects have a "forecast" and a "position", so the searches below start at
        // the model's own object.
        const std::size_t at = m.find(std::string("\"") + model + "\": {");
        ASSERT_NE(at, std::string::npos) << model;
        Decimal forecast;
        std::string ignored;
        ASSERT_TRUE(readFigure(jsonField(m, "forecast", at), forecast, ignored)) << m;
        // The expected position is worked out from the forecast the output prints, with March's
        // 3.5 and 23.5 as stored figures, so no forecast has to be written into the test. Equal
        // returns count as bills, because only a greater bond return makes it bonds.
        const HoldingComparison h = compareHoldings(fromStored(350000), fromStored(2350000), forecast);
        const bool bonds = decimalCompare(h.bondReturn, h.billReturn) == Order::greater;
        EXPECT_EQ(jsonField(m, "position", at), bonds ? "bonds" : "bills") << model;
        // The model's name is a key twice, first for its forecast object and later for its value;
        // starting at "values" gets the second.
        EXPECT_EQ(jsonField(m, model, m.find("\"values\"")), bonds ? "71.72067" : "101.95833") << model;
    }
}

// The outputs are tried one after another on the same period, so the document and picture of one
// run can be compared with those of the next.
TEST(BacktestCommand, WritesTheDocumentAndHandsTheChartToTheScreen)
{
    ScratchDirectory dir;
    writeFolder(dir);
    const Outcome chart = run({"backtest", "--series", dir.path, "--from", "2024-03", "--to", "2024-06", "--document",
                               dir.file("table.dat"), "--chart", "--window"});
    // With --chart the command draws nothing itself: -1 says the program is not finished, and the
    // chart is passed on in the settings.
    EXPECT_EQ(chart.status, -1) << chart.err; // main shows the chart
    ASSERT_TRUE(chart.settings.chart.has_value());
    EXPECT_TRUE(chart.settings.window);
    // The note counts the months held but gives the period as asked for, so June appears as its
    // end although it was skipped.
    EXPECT_EQ(chart.settings.chart->periodNote, "Backtest: 3 Months Held, 2024-03-01 to 2024-06-01");
    EXPECT_STREQ(chart.settings.chart->strategies[3].label, "100% Bills");
    EXPECT_EQ(chart.out, "");
    const std::string document = dir.read("table.dat");
    // A row carries the date the forecast was for, so March's row starts with April 1 and April's
    // yield of 4.5.
    EXPECT_EQ(document.substr(0, 20), "2024-04-01   4.50000");
    EXPECT_NE(document.find("\nSkipped months:\n2024-06-01 actual: "), std::string::npos) << document;

    // The test makes no folder called no, so the document cannot be opened there.
    const Outcome unwritable = run(
        {"backtest", "--series", dir.path, "--from", "2024-03", "--to", "2024-06", "--document", dir.file("no/t.dat")});
    EXPECT_EQ(unwritable.status, 1);
    EXPECT_EQ(unwritable.err, "pbond: " + dir.file("no/t.dat") + " not written: file or directory not found\n");
    EXPECT_FALSE(unwritable.settings.chart.has_value());

    // "-" is standard output, in place of the summary, and no file named "-".
    const Outcome toOutput =
        run({"backtest", "--series", dir.path, "--from", "2024-03", "--to", "2024-06", "--document", "-"});
    EXPECT_EQ(toOutput.status, 0) << toOutput.err;
    // Standard output must get the same bytes as the file did, with no summary before or after
    // them.
    EXPECT_EQ(toOutput.out, document);
    const Outcome picture =
        run({"backtest", "--series", dir.path, "--from", "2024-03", "--to", "2024-06", "--svg", "-"});
    EXPECT_EQ(picture.out.substr(0, 5), "<?xml");
    EXPECT_FALSE(std::filesystem::exists("-"));

    // A link is written through, in place, whatever the picture's length.
    dir.write("real.svg", "old");
    std::filesystem::create_symlink(dir.file("real.svg"), dir.file("link.svg"));
    const Outcome linked =
        run({"backtest", "--series", dir.path, "--from", "2024-03", "--to", "2024-06", "--svg", dir.file("link.svg")});
    EXPECT_EQ(linked.status, 0) << linked.err;
    // Reading the target, not the link, shows where the picture went. Had the command written a
    // new file and renamed it over the link, real.svg would still hold "old" and the link would
    // have become a plain file.
    EXPECT_EQ(dir.read("real.svg"), picture.out);
    EXPECT_GT(picture.out.size(), 4096U);
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("link.svg")));
}

TEST(BacktestCommand, TextWithinEightyColumnsJsonLabelledAndNoPictureOfNoMonth)
{
    const std::string folder = (std::filesystem::path(PBOND_SOURCE_DATA_DIR) / ".." / "examples" / "series").string();
    const auto lines = [](const std::string& text) {
        std::vector<std::string> all;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) {
            all.push_back(line);
        }
        return all;
    };
    const std::vector<std::string> period{"backtest", "--series", folder, "--from", "2020-04", "--to", "2024-11"};
    // Each call copies the common words before adding its own, so the options of one run do not
    // leak into the next.
    const auto with = [&period](std::vector<std::string> more) {
        std::vector<std::string> words = period;
        words.insert(words.end(), more.begin(), more.end());
        return words;
    };
    const Outcome text = run(period);
    ASSERT_EQ(text.status, 0) << text.err;
    for (const std::string& line : lines(text.out)) {
        EXPECT_LE(line.size(), 80U) << line;
    }
    // The plain text has only the summary; a month row would begin with its date and a blank, as
    // this one for May 2020 would.
    EXPECT_EQ(text.out.find("2020-05-01 "), std::string::npos); // no month rows
    EXPECT_NE(text.out.find("Compound annual return: "), std::string::npos);
    EXPECT_NE(text.out.find("\nNo forecast beat \"no change\" by a significant margin (p < 0.05).\n"),
              std::string::npos);
    EXPECT_NE(text.out.find("Strategy       Compound annual %  Volatility %  Drawdown %  Switches"), std::string::npos);

    const Outcome wide = run(with({"--wide"}));
    ASSERT_EQ(wide.status, 0) << wide.err;
    const std::vector<std::string> wideLines = lines(wide.out);
    // A month row is told from the summary by its beginning, the century of its date, and by being
    // wider than 80 columns. The 5 skipped months of the 56 must not add to the count.
    EXPECT_EQ(std::count_if(wideLines.begin(), wideLines.end(),
                            [](const std::string& l) { return l.starts_with("20") && l.size() > 80; }),
              51); // a row for each month held
    // --wide may only add to the text: everything before the passage about the month rows has to
    // be the same in both outputs.
    EXPECT_TRUE(wide.out.starts_with(text.out.substr(0, text.out.find("\nThe month rows"))));

    const Outcome json = run(with({"--json"}));
    ASSERT_EQ(json.status, 0) << json.err;
    EXPECT_NE(json.out.find("\"forecasts\": {\"Model 1\": {\"forecast\": "), std::string::npos);
    EXPECT_NE(json.out.find("\"values\": {\"Model 1\": "), std::string::npos);
    EXPECT_NE(json.out.find(", \"100% Bonds\": "), std::string::npos);
    EXPECT_NE(json.out.find("\"returns\": \"bond\", \"cost\": 0.00000,"), std::string::npos);
    EXPECT_NE(json.out.find("{\"label\": \"No change\", "), std::string::npos);
    // JSON has no way to write a number that is not one, so a single nan would make the output
    // unreadable to a parser.
    EXPECT_EQ(json.out.find("nan"), std::string::npos);

    // July and August 2022 have no 30-year yield: nothing to draw.
    ScratchDirectory dir;
    // Two outputs are asked for, and the failure of the picture must stop the document too:
    // neither file may exist afterwards.
    const Outcome none = run({"backtest", "--series", folder, "--from", "2022-07", "--to", "2022-08", "--svg",
                              dir.file("b.svg"), "--document", dir.file("t.dat")});
    EXPECT_EQ(none.status, 1);
    EXPECT_EQ(none.err, "pbond: " + dir.file("b.svg") + " not written: no month of the period could be judged\n");
    EXPECT_FALSE(std::filesystem::exists(dir.file("b.svg")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("t.dat")));
}

TEST(BacktestCommand, RunsOnTheShippedExampleFolder)
{
    const std::string folder = (std::filesystem::path(PBOND_SOURCE_DATA_DIR) / ".." / "examples" / "series").string();
    const Outcome r = run({"backtest", "--series", folder, "--from", "2020-04", "--to", "2024-11"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("56 months, 51 held, 5 skipped"), std::string::npos) << r.out.substr(0, 200);
    // /dev/null is a device, so a path below it fails for every user, root included, where a
    // folder without write permission would let root through. The import has to give up when it
    // cannot read what is there.
    EXPECT_EQ(run({"import", "--series", folder, "--as-of", "2024-03-01", "--table", "/dev/null/x"}).err,
              "pbond: /dev/null/x cannot be read: not a directory: not replaced\n");
}

} // namespace
