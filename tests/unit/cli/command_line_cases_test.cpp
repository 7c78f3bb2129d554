// The command line as a script meets it: every bad input with its message
// and status, files that are not what they claim, output that cannot be
// written, and a spreadsheet's CSV.

#include "cli/command_line.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "market/market_csv.h"
#include "market/market_image.h"
#include "market/market_test_support.h"
#include "models/worked_example.h"
#include "reports/report_files.h"
#include "support/command_run.h"
#include "support/scratch_directory.h"

namespace {

using Outcome = CommandOutcome;

// For tests that bring their own streams, such as ones that fail; run below collects the output in
// the outcome instead.
Outcome runIn(const std::vector<std::string>& words, std::ostream& out, std::ostream& err,
              const std::string& input = "")
{
    return runCommandInto(words, out, err, input);
}

Outcome run(const std::vector<std::string>& words, const std::string& input = "")
{
    return runCommand(words, input);
}

// The as-of date is the one in the example report, 21 March 1994.
MarketTable workedExample()
{
    MarketTable t;
    setSeriesTitles(t);
    fillWorkedExample(t);
    t.asOfDay = 21;
    t.asOfMonth = 3;
    t.asOfYear = 1994;
    return t;
}

// The messages name the folder by its real path, so links in the way to the scratch folder have to
// be resolved here as well.
std::string here()
{
    char real[PATH_MAX];
    return ::realpath(".", real) != nullptr ? real : "?";
}

// A folder with a good pbond.dat, its CSV, files that are not tables and
// report folders, for the cases below.
struct Files {
    // Must stay the first member: the constructor writes through it, and the commands under test
    // find these files by relative names.
    InScratchDirectory scratch;
    // Kept after the file is written, so a test can tell whether a command changed pbond.dat by a
    // single byte.
    std::string table = marketFileImage(workedExample());

    Files()
    {
        ScratchDirectory& dir = scratch.dir;
        dir.write("pbond.dat", table);
        dir.write("t.csv", marketTableCsv(workedExample()));
        dir.write("empty.dat", "");
        MarketTable month13 = workedExample();
        month13.asOfDay = 5;
        // Despite the file's name, the month is the smallest 16-bit value and not 13. The image
        // takes it as it is, which gives a table that can be exported but not loaded back.
        month13.asOfMonth = -32768;
        dir.write("month13.dat", marketFileImage(month13));
        MarketTable left = workedExample();
        // Clearing both earlier columns leaves a well-formed table of the right size that a
        // forecast can only warn about.
        left.oneMonthBackColumn = {};
        left.twoMonthsBackColumn = {};
        dir.write("left.dat", marketFileImage(left));
        std::filesystem::create_directory(dir.file("dir.dat"));
        std::filesystem::create_directory(dir.file("reports"));
        for (const char* name : {"holt1.txt", "holt2.txt", "holt3.txt"}) {
            dir.write(std::string("reports/") + name, exampleReport());
        }
        // Only the first of the three reports is here, so an import gets past holt1.txt and stops
        // at holt2.txt.
        std::filesystem::create_directory(dir.file("one"));
        dir.write("one/holt1.txt", exampleReport());
        std::filesystem::create_directory(dir.file("short"));
        dir.write("short/holt1.txt", "nothing here\n");
        std::filesystem::create_directory(dir.file("badfigure"));
        std::string bad = exampleReport();
        // A decimal comma in one figure. Were 3.52 no longer in the example, find would give npos
        // and replace would throw, so the case cannot quietly turn into a good report.
        bad.replace(bad.find("3.52"), 4, "3,52");
        dir.write("badfigure/holt1.txt", bad);
        // Report dates that do not exist, in holt1.txt beside good holt2.txt and holt3.txt.
        for (const auto& [folder, date] : {std::pair{"day32", "March 32, 1994"}, {"february30", "February 30, 1994"}}) {
            std::filesystem::create_directory(dir.file(folder));
            std::string report = exampleReport();
            // 14 is the length of the date replaced. The new dates may be longer, as replace moves
            // the rest of the text along.
            report.replace(report.find("March 21, 1994"), 14, date);
            dir.write(std::string(folder) + "/holt1.txt", report);
            for (const char* name : {"holt2.txt", "holt3.txt"}) {
                dir.write(std::string(folder) + "/" + name, exampleReport());
            }
        }
        // A holt2.txt one byte over the size of any report (a hole, no disk).
        std::filesystem::create_directory(dir.file("huge"));
        for (const char* name : {"holt1.txt", "holt2.txt", "holt3.txt"}) {
            dir.write(std::string("huge/") + name, exampleReport());
        }
        // 16 MB is 16 << 20 = 16777216 bytes, so this file has the 16777217 that the message must
        // quote. The two reports beside it are good, which leaves the size as the only reason to
        // refuse.
        std::filesystem::resize_file(dir.file("huge/holt2.txt"), (std::uintmax_t{16} << 20) + 1);
        std::filesystem::create_directory(dir.file("fifo"));
        ::mkfifo(dir.file("fifo/holt1.txt").c_str(), 0600);
    }
};

// The words of a price command. The defaults are a full set of good values, so each case below
// spells out only the one it breaks and those that stand before it.
const std::vector<std::string> bond(const char* maturity, const char* coupon = "8.13", const char* today = "1994-10-21",
                                    const char* yield = "10.75")
{
    return {"price", "--maturity", maturity, "--coupon", coupon, "--today", today, "--yield", yield};
}

// Every line of what a scripter ran into, as a case: the words, the status,
// and the first line on stderr (exactly). A usage error (2) goes on with the
// usage; a failure (1) is that one line and changes no file.
TEST(CommandLineCases, EachInputWithItsMessageAndStatus)
{
    // Taken from the CSV itself, so the messages that quote its size follow the worked example if
    // it changes. The 198 of a table is written out, since that size is fixed.
    const std::string tableBytes = std::to_string(marketTableCsv(workedExample()).size());
    const struct {
        std::vector<std::string> words;
        int status;
        // HERE stands for the scratch folder, whose path is not known until the case runs. An
        // empty text means that nothing at all is written to stderr.
        std::string firstErrLine;
    } cases[] = {
        // One parser: options in any order, both forms of a value, the
        // choices named.
        {{"--quiet", "--help"}, 0, ""},
        {{"--help", "--version"}, 0, ""},
        {{"--colours=rainbow"}, 2, "pbond: --colours must be pc or terminal, not \"rainbow\""},
        {{"--colours"}, 2, "pbond: --colours needs a value (pc or terminal)"},
        {{"--colors=terminal"},
         2,
         "pbond: unknown option \"--colors=terminal\" (the options: --window, --scale, --folder, --quiet, --colours, "
         "--no-lock, --version, --help)"},
        {{"-x"},
         2,
         "pbond: unknown option \"-x\" (the options: --window, --scale, --folder, --quiet, --colours, --no-lock, "
         "--version, --help)"},
        {{"--quiet", "--quiet"}, 2, "pbond: --quiet given twice"},
        {{"--scale=integer"}, 2, "pbond: --scale and --folder go with --window"},
        {{"--folder=here", "--quiet"}, 2, "pbond: --scale and --folder go with --window"},
        {{"--window", "--scale=round"}, 2, "pbond: --scale must be sharp or integer, not \"round\""},
        {{"--quiet", "forecast"},
         2,
         "pbond: forecast: --quiet is pbond's own option: a command's options come after its name"},
        {{"frobnicate"},
         2,
         "pbond: unknown command \"frobnicate\" (the commands: forecast, price, import, backtest, series, fit, table, fetch, help)"},
        {{"forecast", "--csv"},
         2,
         "pbond: forecast: unknown option \"--csv\" (the options: --json, --table, --coefficients, --help)"},
        {{"forecast", "--json=yes"}, 2, "pbond: forecast: --json takes no value"},
        {{"forecast", "--table"}, 2, "pbond: forecast: --table needs a value (FILE)"},
        {{"forecast", "extra"}, 2, "pbond: forecast: unexpected argument \"extra\""},
        {{"table", "--json", "--csv"}, 2, "pbond: table: --json, --csv and --load-csv go one at a time"},
        {{"help", "nothing"}, 2, "pbond: help: no command \"nothing\" to help with"},
        // Files it can trust.
        {{"forecast", "--table", "t.csv"},
         1,
         "pbond: t.csv is not a pbond table (" + tableBytes + " bytes; a table is 198)"},
        {{"table", "--table", "empty.dat"}, 1, "pbond: empty.dat is not a pbond table (0 bytes; a table is 198)"},
        {{"table", "--json", "--table", "dir.dat"}, 1, "pbond: dir.dat is a folder, not a pbond table"},
        {{"forecast", "--table", "pbond.dat/x"}, 1, "pbond: pbond.dat/x cannot be read: not a directory"},
        {{"forecast", "--table", "none.dat"},
         1,
         "pbond: none.dat not found in HERE: make one with pbond import --table none.dat"},
        {{"forecast", "--table", "no/pbond.dat"}, 1, "pbond: no/pbond.dat not found: there is no folder no"},
        {{"import", "--from", "reports", "--table", "t.csv"},
         1,
         "pbond: t.csv is not a pbond table (" + tableBytes + " bytes; a table is 198): not replaced"},
        {{"table", "--load-csv", "t.csv", "--table", "t.csv"},
         1,
         "pbond: t.csv is not a pbond table (" + tableBytes + " bytes; a table is 198): not replaced"},
        {{"table", "--load-csv", "reports"}, 1, "pbond: reports cannot be read: a folder, not a file"},
        // Dates and numbers checked where they are taken.
        {bond("2014-2-30"), 2, "pbond: price: --maturity: February 2014 has 28 days"},
        {bond("2012-2-30"), 2, "pbond: price: --maturity: February 2012 has 29 days"},
        {bond("2014-13-15"), 2, "pbond: price: --maturity: month must be from 1 to 12"},
        {bond("2014-8-0"), 2, "pbond: price: --maturity: day must be from 1 to 31"},
        {bond("2014-8"), 2, "pbond: price: --maturity: \"2014-8\" is not a date Y-M-D"},
        {bond("2014-8-15", "8.13", "0-10-21"), 2, "pbond: price: --today: year must be from 1 to 9999"},
        {bond("2014-8-15", "8%"), 2, "pbond: price: --coupon: \"8%\" is not a number"},
        {bond("2014-8-15", "8.13", "1994-10-21", "1234567890123"), 2,
         "pbond: price: --yield: \"1234567890123\" is out of range (at most 12 digits before the point and 5 after "
         "it)"},
        {{"price", "--maturity", "2014-8-15"}, 2, "pbond: price: --coupon is missing"},
        {bond("1990-8-15"), 1, "pbond: --maturity is before the next coupon date"},
        // Paths as given, with the system's reason.
        {{"import", "--from", ""}, 2, "pbond: import: --from needs a folder, not an empty text"},
        {{"import", "--table", ""}, 2, "pbond: import: --table needs a file, not an empty text"},
        {{"import", "--from", "one/"}, 1, "pbond: one/holt2.txt cannot be read: no such file"},
        {{"import", "--from", "fifo"}, 1, "pbond: fifo/holt1.txt cannot be read: a FIFO, not a regular file"},
        {{"import", "--from", "nowhere"}, 1, "pbond: nowhere/holt1.txt cannot be read: no such file"},
        {{"import", "--from", "short"}, 1, "pbond: \"Poors 500\" not found in short/holt1.txt"},
        {{"import", "--from", "badfigure/"},
         1,
         "pbond: badfigure/holt1.txt: \"3 Month Bill\" line has \"3,52\", not a plain number"},
        {{"import", "--from", "day32"}, 1, "pbond: day32/holt1.txt: \"Report for\" line has day 32, March has 31"},
        {{"import", "--left", "--from", "february30/"},
         1,
         "pbond: february30/holt1.txt: \"Report for\" line has day 30, February has 28"},
        {{"import", "--from", "huge"},
         1,
         "pbond: huge/holt2.txt is too large: 16777217 bytes, a report is at most 16 MB"},
        // A table the editor let through exports, with a note.
        {{"table", "--csv", "--table", "month13.dat"},
         0,
         "pbond: note: table --load-csv will refuse this CSV: line 10: the as-of date 5,-32768,1994: month must be "
         "from 1 to 12"},
        // A forecast on a table that is not filled.
        {{"forecast", "--table", "left.dat"},
         0,
         "pbond: warning: the -1 Month column is all zero: the forecast means nothing without it"},
    };
    for (const auto& c : cases) {
        // A fresh folder for each case, so none depends on what an earlier command saved. It must
        // exist before the command runs and until pbond.dat has been read back.
        Files files;
        const Outcome r = run(c.words);
        std::string described;
        for (const std::string& w : c.words) {
            described += " " + w;
        }
        EXPECT_EQ(r.status, c.status) << described << "\n" << r.err;
        std::string expected = c.firstErrLine;
        if (const std::size_t at = expected.find("HERE"); at != std::string::npos) {
            expected.replace(at, 4, here()); // the scratch folder's real path
        }
        // With no newline in the text find gives npos, and substr then takes all of it, so an
        // empty stderr compares equal to an empty expectation.
        EXPECT_EQ(r.err.substr(0, r.err.find('\n')), expected) << described;
        // A usage error is the user's words gone wrong, so the usage and a pointer to the help
        // must follow the first line.
        if (c.status == 2) {
            EXPECT_NE(r.err.find("\nusage: pbond"), std::string::npos) << described;
            EXPECT_NE(r.err.find("pbond help"), std::string::npos) << described;
        }
        // Nothing may reach standard output on a failure, where a script could take it for a
        // result, and the table must be byte for byte what it was.
        if (c.status != 0) {
            EXPECT_EQ(r.out, "") << described;
            EXPECT_EQ(files.scratch.dir.read("pbond.dat"), files.table) << described;
        }
        // The first newline is also the last character, so the message is one complete line.
        if (c.status == 1) {
            EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << described << ": more than one line\n" << r.err;
        }
    }
}

TEST(CommandLineCases, MissingTableSaysWhereAndHowToMakeOne)
{
    // An empty folder, without the good table that Files would put there.
    InScratchDirectory scratch;
    for (const char* command : {"forecast", "table"}) {
        const Outcome r = run({command});
        EXPECT_EQ(r.status, 1);
        // Compares the whole of stderr, so the advice must be there and nothing after it. The
        // default table gets other advice than one named with --table, which is told to repeat
        // that name.
        EXPECT_EQ(r.err, "pbond: pbond.dat not found in " + here() + ": run pbond and choose 2, or pbond import\n");
    }
}

// A command line that only sets up the screen ends with status -1 and its settings filled in, so
// -1 here means that there was no command and no error. Colours have three states: -1 when not
// given, 0 for pc and 1 for terminal.
TEST(CommandLineCases, ScreenSettingsFromOptionsAndEnvironment)
{
    ::unsetenv("PBOND_QUIET");
    // Runs with the variable removed, as a value left in the tester's own environment would change
    // the defaults checked here.
    const Outcome plain = run({});
    EXPECT_EQ(plain.status, -1);
    EXPECT_FALSE(plain.settings.quiet);
    EXPECT_EQ(plain.settings.themeColours, -1);

    // The value stands as a word of its own here and after an equals sign further down; both forms
    // must give the same setting.
    const Outcome spaced = run({"--colours", "terminal", "--window"});
    EXPECT_EQ(spaced.status, -1) << spaced.err;
    EXPECT_EQ(spaced.settings.themeColours, 1);
    EXPECT_TRUE(spaced.settings.window);
    EXPECT_EQ(run({"--colours=pc"}).settings.themeColours, 0);
    EXPECT_TRUE(run({"--quiet"}).settings.quiet);
    const Outcome window = run({"--window", "--scale=integer", "--folder", "~/pbond"});
    EXPECT_EQ(window.status, -1) << window.err;
    EXPECT_TRUE(window.settings.integerScale);
    // The tilde comes through as typed, so expanding it is left to whoever uses the setting.
    EXPECT_EQ(window.settings.folder, "~/pbond");
    EXPECT_FALSE(run({"--window", "--scale=sharp"}).settings.integerScale);

    // Only the exact text 1 makes the program quiet. An empty variable, 0 and a plain yes all
    // leave the sound setting as it was.
    for (const auto& [value, quiet] : {std::pair{"1", true}, {"0", false}, {"", false}, {"yes", false}}) {
        ::setenv("PBOND_QUIET", value, 1);
        EXPECT_EQ(run({}).settings.quiet, quiet) << value;
    }
    ::unsetenv("PBOND_QUIET");
}

// Options after an operand are still options, whatever POSIXLY_CORRECT says.
TEST(CommandLineCases, OptionsAnywhereWhateverPosixlyCorrectSays)
{
    ::setenv("POSIXLY_CORRECT", "1", 1);
    // With that variable set, getopt stops at the first operand and would hand --nonsense over as
    // another operand. The message must still call it an unknown option. The variable is removed
    // before the checks, so that later tests do not see it.
    const Outcome r = run({"help", "price", "--nonsense"});
    ::unsetenv("POSIXLY_CORRECT");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err.substr(0, r.err.find('\n')), "pbond: help: unknown option \"--nonsense\" (the options: --help)");
}

// All the ways to ask must give the same text, also when other options stand before --help.
// Checking for words and not for the whole text lets the wording change without breaking the test.
TEST(CommandLineCases, HelpListsEveryOptionAndCommand)
{
    const Outcome help = run({"help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(run({"--help"}).out, help.out);
    EXPECT_EQ(run({"--quiet", "--help"}).out, help.out);
    for (const char* word : {"--window", "--quiet", "--colours=pc|terminal", "--version", "PBOND_QUIET=1",
                             "pbond forecast", "pbond price", "pbond import", "pbond table --load-csv", "pbond help"}) {
        EXPECT_NE(help.out.find(word), std::string::npos) << word;
    }
    EXPECT_EQ(run({"--help", "price"}).out, run({"help", "price"}).out);
}

// Standard output that takes the bytes and fails at the flush, as stdio on a
// full disk does.
struct FullDisk : std::stringbuf {
    // A result of -1 makes the stream's flush set its bad bit, and errno gives the reason that the
    // message turns into "disk full". The bytes themselves are still taken, so a program that
    // checks only its writes would notice nothing.
    int sync() override
    {
        errno = ENOSPC;
        return -1;
    }
};

TEST(CommandLineCases, OutputThatCannotBeWrittenTellsTheTruth)
{
    Files files;
    {
        FullDisk disk;
        std::ostream out(&disk);
        // Each of these only prints, so when the output is lost the whole command has failed and
        // the status is 1.
        for (const std::vector<std::string>& words :
             {std::vector<std::string>{"--help"}, {"--version"}, {"help"}, {"table"}}) {
            std::ostringstream err;
            EXPECT_EQ(runIn(words, out, err).status, 1) << words[0];
            EXPECT_EQ(err.str(), "pbond: cannot write the output: disk full\n") << words[0];
            // The bad bit stays set after a failed flush. Without clearing it the next command
            // would start on a stream that is already broken and not meet the failure at its own
            // flush.
            out.clear();
        }
    }
    // The table was saved before the output failed: that is no failure to
    // report as "nothing changed", so the status is 0 and a note says so.
    std::filesystem::remove(files.scratch.dir.file("pbond.dat"));
    FullDisk disk;
    std::ostream out(&disk);
    std::ostringstream err;
    // The table was removed just above, so the file found afterwards can only come from this
    // import.
    EXPECT_EQ(runIn({"import", "--from", "reports"}, out, err).status, 0);
    EXPECT_EQ(err.str(), "pbond: pbond.dat was saved, but the output could not be written: disk full\n");
    // The full size of a table, so the note that says it was saved is true.
    EXPECT_EQ(files.scratch.dir.read("pbond.dat").size(), 198u);
    // Only when the note cannot be written either does it end with 1.
    out.clear();
    // Now both streams fail, and the status is the only way left to tell the caller that something
    // went wrong.
    FullDisk errDisk;
    std::ostream noErr(&errDisk);
    EXPECT_EQ(runIn({"import", "--from", "reports"}, out, noErr).status, 1);
}

// A CSV as a spreadsheet saves it: a byte-order mark, every field in quotes,
// CR LF; and lines longer than any file channel line.
TEST(CommandLineCases, SpreadsheetCsvRoundTrips)
{
    Files files;
    // The program's own export is the starting point, so the sheet differs from it only in how the
    // same fields are written down.
    const std::string ours = run({"table", "--csv"}).out;
    std::string sheet = "\xEF\xBB\xBF";
    std::istringstream lines(ours);
    for (std::string line; std::getline(lines, line);) {
        std::string quotedLine;
        std::size_t from = 0;
        // Splits at every comma, which is right only while no field of the export has a comma or a
        // quote in it. A line a,b becomes "a","b".
        for (;;) {
            const std::size_t comma = line.find(',', from);
            // For the last field comma is npos and the length far too large; substr stops at the
            // end of the line. The test for npos therefore comes after the field is added, or the
            // last one would be lost.
            quotedLine += "\"" + line.substr(from, comma - from) + "\"";
            if (comma == std::string::npos) {
                break;
            }
            quotedLine += ",";
            from = comma + 1;
        }
        sheet += quotedLine + "\r\n";
    }
    sheet += "\r\n"; // a spreadsheet's empty last row
    // Without this the comparison below could pass on the old file, even if the load had saved
    // nothing.
    std::filesystem::remove(files.scratch.dir.file("pbond.dat"));
    files.scratch.dir.write("sheet.csv", sheet);
    const Outcome load = run({"table", "--load-csv", "sheet.csv"});
    EXPECT_EQ(load.status, 0) << load.err;
    // The same bytes as before, so the mark, the quotes, the line ends and the empty last row have
    // left no trace in the table.
    EXPECT_EQ(files.scratch.dir.read("pbond.dat"), files.table);
    EXPECT_EQ(run({"table", "--csv"}).out, ours);

    // From standard input, into standard output: the table's own bytes.
    const Outcome piped = run({"table", "--load-csv", "-", "--table", "-"}, sheet);
    EXPECT_EQ(piped.status, 0) << piped.err;
    EXPECT_EQ(piped.out, files.table);
    // And read back from standard input.
    EXPECT_EQ(run({"table", "--csv", "--table", "-"}, files.table).out, ours);
    // An import to standard output writes the table there, and nothing else.
    const Outcome imported = run({"import", "--from", "reports", "--table", "-"});
    EXPECT_EQ(imported.status, 0) << imported.err;
    // The same import into a file gives the bytes to compare with. It has to succeed before x.dat
    // can be read, hence the assertion.
    ASSERT_EQ(run({"import", "--from", "reports", "--table", "x.dat"}).status, 0);
    EXPECT_EQ(imported.out, files.scratch.dir.read("x.dat"));
    EXPECT_EQ(run({"forecast", "--table", "-"}, "short").err,
              "pbond: standard input is not a pbond table (5 bytes; a table is 198)\n");
}

// Every table --load-csv accepts comes back from --csv as it went in, the
// longest figures included (their lines are far over 80 characters).
TEST(CommandLineCases, EveryAcceptedTableRoundTrips)
{
    InScratchDirectory scratch;
    // A fixed seed, so every run tries the same tables and a failure can be repeated.
    std::uint64_t seed = 12345;
    const auto next = [&seed] {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        // The low bits of such a generator repeat soonest: with an odd factor and an odd addend
        // the lowest one just alternates. Dropping 11 of them keeps the signs, which are taken
        // from the lowest bit left, from following that pattern. 53 bits remain.
        return seed >> 11;
    };
    // In stored form this is 999999999999.99999, the longest figure that the command line accepts.
    constexpr std::int64_t largest = 99999999999999999; // 12 digits and 5 decimals
    for (int round = 0; round < 40; ++round) {
        MarketTable table;
        // The titles are set the same way for every table, as only the figures and the date are
        // varied.
        setSeriesTitles(table);
        for (int column = presentMonth; column <= columnCount; ++column) {
            // The series are numbered from 1, so the loop runs up to and including seriesCount.
            for (std::size_t i = 1; i <= seriesCount; ++i) {
                // The first round puts the largest figure everywhere. Later ones stay below 2^53,
                // about 90 thousand million once the five decimals are taken off, so only the
                // first round reaches 12 digits before the point.
                const std::int64_t magnitude = round == 0 ? largest : static_cast<std::int64_t>(next() % largest);
                // In the first round all figures are negative, since the minus sign makes the
                // longest lines of all.
                tableColumn(table, column)[i].stored = (next() % 2 == 0 || round == 0) ? -magnitude : magnitude;
            }
        }
        table.asOfYear = static_cast<std::int16_t>(1 + next() % 9999);
        table.asOfMonth = static_cast<std::int16_t>(1 + next() % 12);
        // Days stop at 28, which exists in every month of every year, so no table is refused for
        // its date.
        table.asOfDay = static_cast<std::int16_t>(1 + next() % 28);
        scratch.dir.write("in.csv", marketTableCsv(table));
        const Outcome load = run({"table", "--load-csv", "in.csv"});
        // Stops at the first table refused. Going on would compare pbond.dat with a table that was
        // never saved there.
        ASSERT_EQ(load.status, 0) << load.err;
        EXPECT_EQ(scratch.dir.read("pbond.dat"), marketFileImage(table));
        const Outcome back = run({"table", "--csv"});
        EXPECT_EQ(back.out, marketTableCsv(table));
        // No note either: an export warns on stderr when its CSV could not be loaded again, and
        // these can.
        EXPECT_EQ(back.err, "");
    }
}

TEST(CommandLineCases, ForecastJsonCarriesTheWarnings)
{
    Files files;
    // Warnings are no failure: the forecast is still written and the status is 0. A script that
    // reads only the JSON has to find them there, while stderr carries the same texts for a
    // person.
    const Outcome left = run({"forecast", "--json", "--table", "left.dat"});
    EXPECT_EQ(left.status, 0);
    EXPECT_NE(left.out.find("\"warnings\": [\"the -1 Month column is all zero: the forecast means nothing without "
                            "it\", \"the -2 Months column is all zero: the forecast means nothing without it\"]}"),
              std::string::npos)
        << left.out;
    EXPECT_EQ(left.err, "pbond: warning: the -1 Month column is all zero: the forecast means nothing without it\n"
                        "pbond: warning: the -2 Months column is all zero: the forecast means nothing without it\n");
    const Outcome full = run({"forecast", "--json"});
    // The list is present even when it is empty, so a reader of the JSON need not test for a
    // missing key.
    EXPECT_NE(full.out.find("\"warnings\": []}"), std::string::npos);
    EXPECT_EQ(full.err, "");
}

} // namespace
