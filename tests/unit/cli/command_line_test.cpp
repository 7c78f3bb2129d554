// The subcommands against the screens they mirror: the same table or bond
// through both must give the same rows.

#include "cli/command_line.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "market/market_csv.h"
#include "market/table_store.h"
#include "market/market_test_support.h"
#include "models/worked_example.h"
#include "reports/report_files.h"
#include "shell/main_menu.h"
#include "support/command_run.h"
#include "support/program_fixture.h"

namespace {

using Outcome = CommandOutcome;

// The words start with the subcommand, without a program name. The input string is what a command
// sees as standard input, which matters only where a file is given as "-".
Outcome run(const std::vector<std::string>& words, const std::string& input = "")
{
    return runCommand(words, input);
}

// A row of a screen kept at a wait (rows joined by line feeds).
std::string trimmedRow(const std::string& screen, int row)
{
    // Rows count from 0 and take 81 characters each, 80 of text and the line feed, so row 2 starts
    // at 162. A row beyond the end of the screen makes substr throw.
    std::string text = screen.substr(static_cast<std::size_t>(row) * 81, 80);
    // On an all-blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole row
    // is erased and an empty string comes back.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

// Joins the rows from first to last, both included, each trimmed and ended by a line feed as a
// command prints them: rows 13 to 23 make eleven lines. Blank rows stay as empty lines, so a
// command must print those too.
std::string rows(const std::string& screen, int first, int last)
{
    std::string text;
    for (int r = first; r <= last; ++r) {
        text += trimmedRow(screen, r) + "\n";
    }
    return text;
}

// Builds a table with the series titles, the example figures and the given as-of date. The date is
// set after the fill so that the caller's date is the one that stays.
MarketTable workedExample(std::int16_t day, std::int16_t month, std::int16_t year)
{
    MarketTable t;
    setSeriesTitles(t);
    fillWorkedExample(t);
    t.asOfDay = day;
    t.asOfMonth = month;
    t.asOfYear = year;
    return t;
}

// Menu entry 2 then 1 on pbond.dat in a scratch directory: the results
// screen as the user sees it, and the subcommand on the same file.
TEST(ForecastCommand, GivesTheResultsScreensRows)
{
    // December steps into the next year; a negative figure changes signs.
    MarketTable negative = workedExample(15, 6, 1995);
    // Figures are stored in units of 0.00001, so -125000 is -1.25000. The columns are indexed from
    // 1 for the first series, which makes entry 2 the 3 MONTH T_BILL RATE.
    negative.presentColumn[2] = fromStored(-125000);
    for (const MarketTable& table : {workedExample(31, 1, 1994), workedExample(1, 12, 1999), negative}) {
        // Made anew for each table, so the screens and the subcommand both find only this round's
        // pbond.dat.
        InScratchDirectory here;
        here.dir.write("pbond.dat", marketFileImage(table));
        ScriptedProgram s;
        // The literal is split because a hex escape takes every hex digit after it: joined, \x1b1
        // would be read as one escape instead of Escape followed by the key 1.
        s.keys.type("2\x1b"
                    "1");
        startUp(s.p());
        const std::string& results = s.keys.screensAtWaits.back();
        // Stops the test here if the last wait was on some other screen, since the rows compared
        // below would then mean nothing.
        ASSERT_NE(results.find("MODEL #1"), std::string::npos);

        // No --table is given, so this also covers pbond.dat in the current directory as the
        // default.
        const Outcome r = run({"forecast"});
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, rows(results, 13, 23));
        EXPECT_EQ(r.err, "");
    }
}

// Checks the date, labels and figures piece by piece in the JSON, so a change elsewhere in the
// output does not fail it. The as-of date of 31 December 1993 has to give a predict date in
// January 1994.
TEST(ForecastCommand, JsonCarriesTheScreensFiguresAndLabels)
{
    InScratchDirectory here;
    here.dir.write("t.dat", marketFileImage(workedExample(31, 12, 1993)));
    const Outcome text = run({"forecast", "--table", "t.dat"});
    // The two runs spell the option differently, "--table t.dat" and "--table=t.dat", so both
    // forms are covered.
    const Outcome json = run({"forecast", "--json", "--table=t.dat"});
    ASSERT_EQ(json.status, 0);
    EXPECT_NE(text.out.find("Predict    31-January-1994"), std::string::npos);
    EXPECT_NE(json.out.find("\"asOf\": {\"day\": 31, \"month\": 12, \"year\": 1993}"), std::string::npos);
    EXPECT_NE(json.out.find("\"predictDate\": \"31-January-1994\", \"presentDate\": \"31-December-1993\""),
              std::string::npos);
    EXPECT_NE(json.out.find("\"present\": 7.14000"), std::string::npos);
    EXPECT_NE(json.out.find("\"bills\": {\"yield\": 5.29000"), std::string::npos);
}

// The calculator's c on inputs typed as keys, and price on the same inputs.
TEST(PriceCommand, GivesTheCalculatorsResultBlock)
{
    struct Case {
        const char* keys; // after the starting inputs
        std::vector<std::string> options;
    };
    // The first case types nothing, so its options spell out the calculator's starting inputs. In
    // the others a digit picks the input and the value ends with a return: "4" then "6.5" sets the
    // coupon. The third goes through 1995-8-15 and 1995-8-31 to 1995-1-31, a real date at every
    // step, and leaves a bond whose next coupon date is its maturity.
    const Case cases[] = {
        {"", {"--maturity", "2014-8-15", "--coupon", "8.13", "--today", "1994-10-21", "--yield", "10.75"}},
        {"4"
         "6.5\r"
         "8"
         "5\r",
         {"--maturity", "2014-8-15", "--coupon", "6.5", "--today", "1994-10-21", "--yield", "5"}},
        {"3"
         "1995\r"
         "2"
         "31\r"
         "1"
         "1\r",
         {"--maturity", "1995-1-31", "--coupon", "8.13", "--today", "1994-10-21", "--yield", "10.75"}},
    };
    for (const Case& c : cases) {
        ScriptedProgram s;
        // Key 6 opens the calculator from the menu and the closing c calculates. The std::string
        // is needed because two character pointers cannot be added.
        s.keys.type(std::string("6") + c.keys + "c");
        startUp(s.p());
        const std::string& block = s.keys.screensAtWaits.back();
        std::vector<std::string> words{"price"};
        words.insert(words.end(), c.options.begin(), c.options.end());
        const Outcome r = run(words);
        EXPECT_EQ(r.status, 0) << c.keys << r.err;
        EXPECT_EQ(r.out, rows(block, 11, 22)) << c.keys;
    }
}

// Inputs that are dates and numbers but that the calculation refuses: the
// calculator's fault, named by the options.
TEST(PriceCommand, InputsTheCalculationRefusesNameTheOptions)
{
    // Each case spoils one input and keeps the rest workable, so the message can only come from
    // that one. These words are well formed, hence status 1 here and not the 2 of a usage error.
    const struct {
        const char* maturity;
        const char* coupon;
        const char* yield;
        const char* message;
    } cases[] = {
        {"1990-8-15", "8.13", "10.75", "pbond: --maturity is before the next coupon date\n"},
        {"2014-8-15", "900000", "10.75", "pbond: --coupon is too large for the calculation\n"},
        {"2014-8-15", "8.13", "-150", "pbond: --yield is outside the range the calculation can carry\n"},
    };
    for (const auto& c : cases) {
        const Outcome r =
            run({"price", "--maturity", c.maturity, "--coupon", c.coupon, "--today", "1994-10-21", "--yield", c.yield});
        EXPECT_EQ(r.status, 1) << c.message;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, c.message);
    }
}

TEST(PriceCommand, Json)
{
    const Outcome r = run({"price", "--maturity", "2014-8-15", "--coupon", "8.13", "--today", "1994-10-21", "--yield",
                           "10.75", "--json"});
    EXPECT_EQ(r.status, 0);
    // The days run from 15 August to 21 October 1994 (67) and on to 15 February 1995 (117),
    // together 184. The price with accrued less the one without is the accrued figure: 80.14424 -
    // 78.66410 = 1.48014. The short forms put a count after the point, rounded to the nearest:
    // 0.14424 of 32 is 4.6, so "80.5" is 80 and 5/32, and 0.219 of 16 is 3.5, so "13.4" is 13 and
    // 4/16.
    EXPECT_EQ(r.out, "{\"daysSinceCoupon\": 67, \"daysToNextCoupon\": 117, \"daysInPeriod\": 184, \"accrued\": "
                     "1.48014, \"paymentsRemaining\": 40, \"conventional\": {\"withAccrued\": 80.14424, "
                     "\"withoutAccrued\": 78.66410, \"withAccrued32nds\": \"80.5\", \"withoutAccrued32nds\": "
                     "\"78.21\"}, \"zero\": {\"price\": 13.21900, \"sixteenths\": \"13.4\"}}\n");
}

TEST(TableCommand, GivesTheEditorsRows)
{
    InScratchDirectory here;
    here.dir.write("pbond.dat", marketFileImage(workedExample(31, 1, 1994)));
    ScriptedProgram s;
    s.keys.type("2");
    startUp(s.p());
    const Outcome r = run({"table"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, rows(s.keys.screensAtWaits.back(), 4, 15));
}

TEST(TableCommand, CsvRoundTripChangesOnlyTheEditedCell)
{
    InScratchDirectory here;
    MarketTable table = workedExample(31, 1, 1994);
    // A negative figure outside the present column, to show that sign and column both survive the
    // trip.
    table.oneMonthBackColumn[6] = fromStored(-137410);
    here.dir.write("pbond.dat", marketFileImage(table));
    const Outcome csv = run({"table", "--csv"});
    ASSERT_EQ(csv.status, 0);
    // 45 is the length of the header with its line feed, so this also proves that nothing comes
    // before it.
    EXPECT_EQ(csv.out.substr(0, 45), "title,present,one_month_back,two_months_back\n");
    EXPECT_NE(csv.out.find("\nCANADIAN DOLLAR(PER $),1.35850,-1.37410,0.00000\n"), std::string::npos);
    EXPECT_NE(csv.out.find("\nas_of,31,1,1994\n"), std::string::npos);

    here.dir.write("same.csv", csv.out);
    EXPECT_EQ(run({"table", "--load-csv", "same.csv"}).status, 0);
    // Compares the whole file image, so loading an unedited export has to give back the same
    // bytes.
    EXPECT_EQ(here.dir.read("pbond.dat"), marketFileImage(table));

    std::string edited = csv.out;
    // 18 is the length of "PRIME RATE,7.75000". The new figure has one decimal on purpose: 8.5
    // must load as 8.50000, stored as 850000.
    edited.replace(edited.find("PRIME RATE,7.75000"), 18, "PRIME RATE,8.5");
    here.dir.write("edited.csv", edited);
    // The folder has to exist beforehand, as saving does not create it. The table file itself need
    // not: copy.dat is first made by the load.
    std::filesystem::create_directory(here.dir.file("sub"));
    const Outcome load = run({"table", "--load-csv", "edited.csv", "--table", "sub/copy.dat"});
    EXPECT_EQ(load.status, 0) << load.err;
    table.presentColumn[4] = fromStored(850000);
    EXPECT_EQ(here.dir.read("sub/copy.dat"), marketFileImage(table));
    // Saved through a folder, with no temporary file left beside it.
    std::set<std::string> inSub;
    for (const auto& entry : std::filesystem::directory_iterator(here.dir.file("sub"))) {
        inSub.insert(entry.path().filename().string());
    }
    EXPECT_EQ(inSub, std::set<std::string>{"copy.dat"});
}

TEST(TableCommand, BadCsvNamesItsLineAndChangesNothing)
{
    InScratchDirectory here;
    const std::string image = marketFileImage(workedExample(31, 1, 1994));
    here.dir.write("pbond.dat", image);
    const std::string good = run({"table", "--csv"}).out;
    // Gives a copy of the good CSV with the first match of a text replaced. The text must occur in
    // it: otherwise find gives npos and replace throws.
    const auto replaced = [&good](const std::string& from, const std::string& to) {
        std::string text = good;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    const struct {
        std::string csv;
        std::string message;
    } cases[] = {
        {replaced("title,", "name,"), "line 1: not the header"},
        {replaced("3 MONTH T_BILL RATE", "3 MONTH BILL"), "line 3: \"3 MONTH BILL\" is not \"3 MONTH T_BILL RATE\""},
        {replaced("462.69000", "462,69"), "line 4: has 5 fields, not 4"},
        {replaced("7.75000", "7.7x"), "line 5: \"7.7x\" is not a number"},
        {replaced("7.75000", ""), "line 5: \"\" is not a number"},
        {replaced("as_of,31,", "as_of,3.1,"), "line 10: \"3.1\" is not a whole number"},
        {replaced("as_of,31,1,", "as_of,31,99999,"), "line 10: \"99999\" is out of range (-32768 to 32767)"},
        {replaced("as_of,31,1,", "as_of,5,-32768,"),
         "line 10: the as-of date 5,-32768,1994: month must be from 1 to 12"},
        {replaced("as_of,31,1,", "as_of,32,13,"), "line 10: the as-of date 32,13,1994: month must be from 1 to 12"},
        {replaced("as_of,31,1,1994", "as_of,5,5,-1"), "line 10: the as-of date 5,5,-1: year must be from 1 to 9999"},
        {replaced("as_of,31,1,1994", "as_of,29,2,1995"),
         "line 10: the as-of date 29,2,1995: February 1995 has 28 days"},
        {replaced("7.75000", "1234567890123"), "line 5: \"1234567890123\" is out of range (at most 12 digits"},
        {good + "extra\n", "line 11: more lines than the table's 10"},
        {good.substr(0, good.find("as_of")), "line 10: missing"},
        {replaced("PRIME RATE,7.75000", "\"PRIME RATE,7.75000"), "line 5: a field's opening quote is never closed"},
        {replaced("PRIME RATE", "PRIME \"RATE\""), "line 5: a quote inside a field that does not start with one"},
        {replaced("PRIME RATE", "\"PRIME\" RATE"), "line 5: text after a field's closing quote"},
        {"", "line 1: empty: no header"},
    };
    for (const auto& c : cases) {
        here.dir.write("bad.csv", c.csv);
        const Outcome r = run({"table", "--load-csv", "bad.csv"});
        EXPECT_EQ(r.status, 1) << c.message;
        // rfind from position 0 tests for a beginning only, so an expected message may stop short
        // of the full text.
        EXPECT_EQ(r.err.rfind("pbond: bad.csv: " + c.message, 0), 0u) << r.err;
        // Read back after every case, because a load that fails part way through must not have
        // saved the lines before the fault.
        EXPECT_EQ(here.dir.read("pbond.dat"), image) << c.message;
    }
    const Outcome missing = run({"table", "--load-csv", "none.csv"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, "pbond: none.csv cannot be read: no such file\n");
    // A file name of "-" reads standard input, and the message then says "standard input" where a
    // file name would stand.
    const Outcome fromInput = run({"table", "--load-csv", "-"}, "title\n");
    EXPECT_EQ(fromInput.status, 1);
    EXPECT_EQ(fromInput.err, "pbond: standard input: line 1: not the header \"" + std::string(csvHeader) + "\"\n");
}

TEST(ImportCommand, FillsAndSavesTheTableAsTheEditorsH)
{
    InScratchDirectory here;
    std::filesystem::create_directory(here.dir.file("reports"));
    // All three reports are the same text, so a series must come out with one figure in all three
    // columns, as 3.52000 does below.
    for (const char* name : {"holt1.txt", "holt2.txt", "holt3.txt"}) {
        here.dir.write(std::string("reports/") + name, exampleReport());
    }
    const Outcome r = run({"import", "--from", "reports", "--table", "out/../t.dat"});
    EXPECT_EQ(r.status, 1); // out/ does not exist: the save fails
    EXPECT_EQ(r.err.rfind("pbond: out/../t.dat not saved: ", 0), 0u) << r.err;

    const Outcome ok = run({"import", "--from", "reports", "--table", "t.dat"});
    EXPECT_EQ(ok.status, 0) << ok.err;
    // The import prints its table; running the table command on the saved file must print the
    // same, which ties the output to what was really written.
    EXPECT_EQ(ok.out, run({"table", "--table", "t.dat"}).out);
    EXPECT_NE(ok.out.find("3 MONTH T_BILL RATE               3.52000            3.52000            3.52000"),
              std::string::npos);
    // The exact set of names shows that neither the failed save nor the good one left a temporary
    // file, and that no out folder was made.
    EXPECT_EQ(here.dir.names(), (std::set<std::string>{"reports", "t.dat"}));
}

TEST(ImportCommand, FailureSaysWhyAndLeavesTheFile)
{
    InScratchDirectory here;
    const std::string image = marketFileImage(workedExample(31, 1, 1994));
    here.dir.write("pbond.dat", image);
    here.dir.write("holt1.txt", exampleReport());
    // The first report is readable and only the second is missing, so the table must stay as it
    // was even after part of the import has succeeded.
    const Outcome r = run({"import"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "pbond: holt2.txt cannot be read: no such file\n");
    EXPECT_EQ(here.dir.read("pbond.dat"), image);

    // This report has a date line but none of the figures. holt2.txt is still missing, yet the
    // message has to name holt1.txt and quote the text that was not found there.
    here.dir.write("holt1.txt", "Report for March 21, 1994\r\n");
    const Outcome left = run({"import", "--left"});
    EXPECT_EQ(left.status, 1);
    EXPECT_EQ(left.err.rfind("pbond: \"", 0), 0u) << left.err;
    EXPECT_NE(left.err.find("not found in holt1.txt"), std::string::npos) << left.err;
    EXPECT_EQ(here.dir.read("pbond.dat"), image);
}

TEST(CommandLine, UsageErrorsNameTheArgumentAndPointToHelp)
{
    // No scratch directory is set up: each fault must be found from the words alone. With several
    // options missing, only the first is looked for in the message: price with just a maturity
    // names --coupon.
    const struct {
        std::vector<std::string> words;
        std::string named;
    } cases[] = {
        {{"frobnicate"}, "\"frobnicate\""},
        {{"forecast", "--csv"}, "\"--csv\""},
        {{"forecast", "--table"}, "--table needs a value"},
        {{"table", "--json", "--csv"}, "one at a time"},
        {{"table", "extra"}, "\"extra\""},
        {{"import", "--left", "--left"}, "--left given twice"},
        {{"price", "--maturity", "2014-8-15"}, "--coupon is missing"},
        {{"price", "--maturity", "2014-8", "--coupon", "8", "--today", "1994-1-1", "--yield", "8"}, "\"2014-8\""},
        {{"price", "--maturity", "2014-8-15", "--coupon", "8%", "--today", "1994-1-1", "--yield", "8"}, "\"8%\""},
        {{"help", "nothing"}, "\"nothing\""},
    };
    // Status 2 is kept for a wrong command line, apart from the 1 of a command that was understood
    // but failed. Nothing may go to standard output, so a script does not take a fault for a
    // result.
    for (const auto& c : cases) {
        const Outcome r = run(c.words);
        EXPECT_EQ(r.status, 2) << c.named;
        EXPECT_EQ(r.out, "") << c.named;
        EXPECT_NE(r.err.find(c.named), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("pbond help"), std::string::npos) << r.err;
    }
}

TEST(CommandLine, HelpForEveryCommand)
{
    for (const char* command : {"forecast", "price", "import", "table", "help"}) {
        const Outcome viaHelp = run({"help", command});
        EXPECT_EQ(viaHelp.status, 0);
        EXPECT_EQ(viaHelp.out.rfind(std::string("usage: pbond ") + command, 0), 0u) << viaHelp.out;
        // The help command is left out of the --help and -h comparison; the other four must print
        // the same text by all three ways.
        if (std::string(command) != "help") {
            EXPECT_EQ(run({command, "--help"}).out, viaHelp.out);
            EXPECT_EQ(run({command, "-h"}).out, viaHelp.out);
        }
    }
    const Outcome overview = run({"help"});
    EXPECT_EQ(overview.status, 0);
    EXPECT_NE(overview.out.find("pbond table --load-csv FILE"), std::string::npos);
}

TEST(CommandLine, ReadingCommandsNeedTheTableFile)
{
    InScratchDirectory here;
    // Both commands read an existing table, unlike import and --load-csv, which can create one.
    // The message names the missing folder, since that is what has to be put right before the file
    // can be found.
    for (const char* command : {"forecast", "table"}) {
        const Outcome r = run({command, "--table", "missing/pbond.dat"});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "pbond: missing/pbond.dat not found: there is no folder missing\n");
    }
}

} // namespace
