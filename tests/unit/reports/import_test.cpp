/*
 * Imports figures from the report files holt1.txt to holt3.txt, or from the files of the folder
 * series, and checks the table, the progress line and the messages. A test writes its input files
 * to the working folder, marks a table so that a stray change shows, and runs the import either on
 * a scripted screen or through readReportFiles, which returns the outcome as a value. Leftholt
 * reads holt1.txt into the present column, holtfill reads three files into three columns, and the
 * date comes from holt1.txt in both. An import that fails must hand back the table it was given,
 * whichever step it had reached.
 */
#include "reports/import.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <utility>

#include "reports/progress.h"
#include "reports/report_files.h"
#include "reports/report_import.h"
#include "series/series_file.h"
#include "series/series_files.h"
#include "support/program_fixture.h"

namespace {

// The figures of the example report, series 1 to 8.
const std::int64_t exampleColumn[9] = {0, 712000, 352000, 46269000, 725000, 10425000, 138120, 1987654000, 401225000};

// Binary mode keeps the line ends as they are in the file. A file that cannot be opened gives an
// empty string and no error here, so the trouble shows up later as a failed import.
std::string readShipped(const char* name)
{
    std::ifstream in(std::filesystem::path(PBOND_SOURCE_DATA_DIR) / ".." / "examples" / name, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Marks every cell and the date, so that a change anywhere shows.
void fillMarkers(MarketTable& table)
{
    // Each cell gets a value of its own that tells its place: 3008 is column 3, series 8. A figure
    // written to the wrong cell can then be told from one left alone.
    for (int column = 1; column <= 3; ++column) {
        for (int series = 1; series <= 8; ++series) {
            tableColumn(table, column)[static_cast<std::size_t>(series)] = fromStored(column * 1000 + series);
        }
    }
    table.asOfDay = 7;
    table.asOfMonth = 7;
    table.asOfYear = 1977;
}

// Compares the cells of series 1 to 8 and the date. Index 0 of a column and the series titles are
// left out, so a test that cares about titles has to check them itself.
void expectSameTable(const MarketTable& a, const MarketTable& b)
{
    for (int column = 1; column <= 3; ++column) {
        for (int series = 1; series <= 8; ++series) {
            const auto i = static_cast<std::size_t>(series);
            EXPECT_EQ(tableColumn(a, column)[i].stored, tableColumn(b, column)[i].stored)
                << "column " << column << " series " << series;
        }
    }
    EXPECT_EQ(a.asOfDay, b.asOfDay);
    EXPECT_EQ(a.asOfMonth, b.asOfMonth);
    EXPECT_EQ(a.asOfYear, b.asOfYear);
}

// Stands in for the screen where an import runs without one, and counts the steps reported to it.
struct CountedSteps final : ImportProgress {
    int count = 0;
    void stepped() override { ++count; }
};

void expectExampleColumn(const MarketTable& table, int column)
{
    for (std::size_t series = 1; series <= 8; ++series) {
        EXPECT_EQ(tableColumn(table, column)[series].stored, exampleColumn[series])
            << "column " << column << " series " << series;
    }
}

// Holds a program whose table is already marked. Tests that loop over several inputs build a fresh
// program for each round, so that figures from an earlier round cannot make a later one pass.
class ImportReports : public ReportDirectory {
protected:
    void SetUp() override
    {
        // An override replaces the base's SetUp, so the base has to be called by hand for its own
        // preparation to take place.
        ReportDirectory::SetUp();
        fillMarkers(s.p().table);
    }
    std::string percent() const { return s.text(5, 25, 3); }

    ScriptedProgram s;
};

TEST_F(ImportReports, LeftholtFillsThePresentColumnAndTheDate)
{
    // The shipped file and the built text with either kind of line end must give the same figures
    // and date.
    for (const std::string& bytes : {readShipped("holt1.txt"), exampleReport("\r\n"), exampleReport("\n")}) {
        ScriptedProgram fresh;
        fillMarkers(fresh.p().table);
        const MarketTable before = fresh.p().table;
        writeFile("holt1.txt", bytes);

        fresh.runImport(ImportMode::leftholt);

        const MarketTable& table = fresh.p().table;
        expectExampleColumn(table, 1);
        // The other two columns must still hold their marks, since this mode reads one report.
        for (std::size_t series = 1; series <= 8; ++series) {
            EXPECT_EQ(table.oneMonthBackColumn[series].stored, before.oneMonthBackColumn[series].stored);
            EXPECT_EQ(table.twoMonthsBackColumn[series].stored, before.twoMonthsBackColumn[series].stored);
        }
        EXPECT_EQ(table.asOfDay, 21);
        EXPECT_EQ(table.asOfMonth, 3);
        EXPECT_EQ(table.asOfYear, 1994);
        EXPECT_EQ(fresh.text(4, 25, 21), "Reading Holt Files...");
        // The eight steps of this mode end at 99; the 24 steps of holtfill end at 100.
        EXPECT_EQ(fresh.text(5, 25, 21), "99  Percent Completed");
        EXPECT_EQ(fresh.p().files.fileMode, FileMode::closed);
        // No wait for a key means that no failure message was put up.
        EXPECT_EQ(fresh.keys.waits(), 0u);
    }
}

TEST_F(ImportReports, HoltfillFillsEveryColumnFromItsFile)
{
    writeFile("holt1.txt", readShipped("holt1.txt"));
    writeFile("holt2.txt", readShipped("holt2.txt"));
    writeFile("holt3.txt", readShipped("holt3.txt"));

    s.runImport(ImportMode::holtfill);

    const MarketTable& table = s.p().table;
    expectExampleColumn(table, 1);
    // These samples differ from the figures of holt1.txt, so they show that the second and third
    // columns came from their own files.
    EXPECT_EQ(table.oneMonthBackColumn[1].stored, 670000);
    EXPECT_EQ(table.twoMonthsBackColumn[1].stored, 635000);
    EXPECT_EQ(table.twoMonthsBackColumn[7].stored, 1812033000);
    // The date comes from holt1.txt only.
    EXPECT_EQ(table.asOfDay, 21);
    EXPECT_EQ(table.asOfMonth, 3);
    EXPECT_EQ(percent(), "100");
}

TEST_F(ImportReports, IdenticalFilesGiveIdenticalColumnsAndTheDateMayStandLast)
{
    // The date line moved to the end: the file is read again from its start.
    std::string report = exampleReport("\n");
    // The first line, which holds the date, is cut off and another date is added at the end.
    // Because 12 May 1995 differs from the date that was removed, the result can only have come
    // from the new last line.
    report = report.substr(report.find('\n') + 1) + "Report for May 12, 1995\n";
    for (const char* name : {"holt1.txt", "holt2.txt", "holt3.txt"}) {
        writeFile(name, report);
    }

    s.runImport(ImportMode::holtfill);

    for (int column = 1; column <= 3; ++column) {
        expectExampleColumn(s.p().table, column);
    }
    EXPECT_EQ(s.p().table.asOfDay, 12);
    EXPECT_EQ(s.p().table.asOfMonth, 5);
    EXPECT_EQ(s.p().table.asOfYear, 1995);
}

TEST_F(ImportReports, LeftholtTwiceIsLeftholtOnce)
{
    writeFile("holt1.txt", exampleReport());
    s.runImport(ImportMode::leftholt);
    // The copy is taken between the two runs: a second import must replace the figures, not add to
    // them.
    const MarketTable once = s.p().table;
    s.runImport(ImportMode::leftholt);
    expectSameTable(s.p().table, once);
}

TEST(ImportProgress, PercentagesAreCutNotRounded)
{
    // Holtfill's numbers are the step's share of 24 in percent with the fraction cut: step 5 is
    // 20.83 and shows 20. The list for leftholt is not that simple, as steps 2, 4 and 8 show 24,
    // 49 and 99 where the exact shares are 25, 50 and 100. Keep both lists as they stand when the
    // arithmetic is changed.
    const char* holtfill[] = {"4",  "8",  "12", "16", "20", "25", "29", "33", "37", "41", "45", "50",
                              "54", "58", "62", "66", "70", "75", "79", "83", "87", "91", "95", "100"};
    const char* leftholt[] = {"12", "24", "37", "49", "62", "75", "87", "99"};
    struct Case {
        // The pointer to the list carries no length, so steps must match the number of entries, 24
        // or 8.
        ImportMode mode;
        const char* const* shown;
        std::size_t steps;
    };
    for (const Case& c : {Case{ImportMode::holtfill, holtfill, 24}, Case{ImportMode::leftholt, leftholt, 8}}) {
        ScriptedProgram s;
        startProgress(s.con(), s.p().reports);
        EXPECT_EQ(s.text(5, 29, 17), "Percent Completed");
        for (std::size_t step = 0; step < c.steps; ++step) {
            stepProgress(s.con(), s.p().reports, c.mode);
            // Three columns are compared, so a short number such as 4 must be followed by blanks
            // and not by leftovers.
            EXPECT_EQ(s.text(5, 25, 3), (std::string(c.shown[step]) + "   ").substr(0, 3)) << "step " << step + 1;
        }
    }
}

// The example report with lines of it, or parts of lines, put in place of
// others.
using Swap = std::pair<std::string, std::string>;
// Replaces the first match of each pair in turn, working on the result of the pairs before it. If
// a text is not found, replace is given an impossible position and throws, so a swap that no
// longer fits the example stops the test instead of testing an unchanged report.
std::string exampleWith(std::initializer_list<Swap> swaps)
{
    std::string report = exampleReport();
    for (const auto& [was, now] : swaps) {
        report.replace(report.find(was), was.size(), now);
    }
    return report;
}

TEST_F(ImportReports, FiguresOfAnySizeTheLineEndAndALaterYearReadExactly)
{
    const std::string report = exampleWith({
        {"  19876.54 Tokyo", "40123.5 Tokyo"},
        {"1.3812    ", "1.40000   "},
        // Text to column 43: the carriage return is in the field.
        {"30 Year                           7.12      ", "30 Year                                7.45"},
        {"Prime     7.25", "Prime rate    7.25"},
        {"1994", "2026"},
    });
    writeFile("holt1.txt", report);

    s.runImport(ImportMode::leftholt);

    const SeriesColumn& present = s.p().table.presentColumn;
    // 40123.5 is stored as 4012350000, which is more than a signed 32-bit number can hold.
    EXPECT_EQ(present[7].stored, 4012350000);
    EXPECT_EQ(present[6].stored, 140000);
    EXPECT_EQ(present[1].stored, 745000);
    EXPECT_EQ(present[4].stored, 725000);
    // The year in the report is far from the 1977 of the marks, so it must have been read from the
    // date line.
    EXPECT_EQ(s.p().table.asOfYear, 2026);
    EXPECT_EQ(s.keys.waits(), 0u);
}

// One way for an import to fail, with the files to write and what must be on the screen. The file
// texts are pointers into strings of the test, which have to outlive the cases. The percentage is
// given in three characters, with blanks at the end where the number is shorter.
struct FailureCase {
    const char* what;
    ImportMode mode;
    const char* holt1; // nullptr: the file is missing
    const char* holt2;
    const char* holt3;
    const char* percent;
    const char* message;
    const char* continued = nullptr; // the message's second row, if it needs one
};

// Runs each case twice: on a screen, where the rows and the wait for a key are checked, and as a
// plain value, where the same words must come back. In both runs the table must equal the one
// before the import.
TEST_F(ImportReports, AnyFailureLeavesTheTableAsItWasAndSaysWhy)
{
    const std::string example = exampleReport();
    std::string noTokyo = example;
    // Only the case of the letters changes, so this also shows that keywords are matched exactly.
    noTokyo.replace(noTokyo.find("Tokyo"), 5, "TOKYO");
    const std::string noDate = example.substr(example.find('\n') + 1);
    const std::string comma = exampleWith({{"  19876.54 Tokyo", "19,876.54 Tokyo"}});
    // The changed text is 22 characters long, so the line ends before the figure's field starts at
    // column 33.
    const std::string shortLine =
        exampleWith({{"Canadian Dollar                 1.3812    ", "Canadian Dollar 1.3812"}});
    // The extra digit makes the figure end at column 9, one past its field.
    const std::string runsPast = exampleWith({{"  462.69 Poors 500", "  462.691 Poors 500"}});
    // The figure now starts at column 7, ahead of its field at column 11.
    const std::string startsBefore = exampleWith({{"Prime     7.25", "Prime 123456789.25"}});
    const std::string noMonth = exampleWith({{"March 21, 1994", "21, 1994"}});
    // The comma is what marks the day, so leaving it out makes the day missing rather than wrong.
    const std::string noDay = exampleWith({{"March 21, 1994", "March 21 1994"}});
    // 2100 is the first year past the accepted range of 1900 to 2099.
    const std::string noYear = exampleWith({{"March 21, 1994", "March 21, 2100"}});
    const std::string day32 = exampleWith({{"March 21, 1994", "March 32, 1994"}});
    const std::string day99 = exampleWith({{"March 21, 1994", "March 99, 1994"}});
    // 1994 is no leap year, so February has 28 days in the message.
    const std::string february30 = exampleWith({{"March 21, 1994", "February 30, 1994"}});
    // The date's line below the figures, and holt3.txt missing: the file is
    // named first, as when the date was sought in a second pass.
    const std::string dateLast = example.substr(example.find('\n') + 1) + "Report for March 32, 1994\r\n";
    const char* ex = example.c_str();

    // The percentage tells at which step the import stopped. In holtfill, holt2.txt starts at step
    // 9, which shows 37, and holt3.txt at step 17, which shows 70. The figures are not sought in
    // series order: Tokyo is series 7 but fails at step 2, showing 8 in holt1.txt and 41 in
    // holt2.txt. Faults in the date line come after the last figure, at 99 or 100.
    const FailureCase cases[] = {
        {"holt2.txt missing", ImportMode::holtfill, ex, nullptr, ex, "37 ", "holt2.txt cannot be read"},
        {"holt3.txt missing", ImportMode::holtfill, ex, ex, nullptr, "70 ", "holt3.txt cannot be read"},
        {"holt1.txt missing", ImportMode::leftholt, nullptr, nullptr, nullptr, "12 ", "holt1.txt cannot be read"},
        {"keyword missing", ImportMode::holtfill, noTokyo.c_str(), ex, ex, "8  ", "\"Tokyo\" not found in holt1.txt"},
        {"no date line", ImportMode::holtfill, noDate.c_str(), ex, ex, "100", "\"Report for\" not found in holt1.txt"},
        {"a comma in holt2.txt", ImportMode::holtfill, ex, comma.c_str(), ex, "41 ", "holt2.txt: \"Tokyo\" line has",
         "\"19,876.54\", not a plain number"},
        {"a line short of its field", ImportMode::leftholt, shortLine.c_str(), nullptr, nullptr, "49 ",
         "holt1.txt: \"Canadian Dollar\" line has", "no figure in columns 33-42"},
        {"a figure running past its field", ImportMode::leftholt, runsPast.c_str(), nullptr, nullptr, "12 ",
         "holt1.txt: \"Poors 500\" line has", "\"462.691\" running past column 8"},
        {"a prime rate starting before its field", ImportMode::leftholt, startsBefore.c_str(), nullptr, nullptr, "75 ",
         "holt1.txt: \"Prime\" line has", "\"123456789.25\" starting before column 11"},
        // Short enough for one row.
        {"no month", ImportMode::leftholt, noMonth.c_str(), nullptr, nullptr, "99 ",
         "holt1.txt: \"Report for\" line has no month (Jan to Dec)"},
        {"no day", ImportMode::leftholt, noDay.c_str(), nullptr, nullptr, "99 ",
         "holt1.txt: \"Report for\" line has no day such as \"21,\""},
        {"no year", ImportMode::holtfill, noYear.c_str(), ex, ex, "100",
         "holt1.txt: \"Report for\" line has no year 1900 to 2099"},
        {"day 32", ImportMode::leftholt, day32.c_str(), nullptr, nullptr, "99 ",
         "holt1.txt: \"Report for\" line has day 32, March has 31"},
        {"day 99", ImportMode::holtfill, day99.c_str(), ex, ex, "100",
         "holt1.txt: \"Report for\" line has day 99, March has 31"},
        {"30 February", ImportMode::leftholt, february30.c_str(), nullptr, nullptr, "99 ",
         "holt1.txt: \"Report for\" line has", "day 30, February has 28"},
        {"a bad date last, holt3.txt missing", ImportMode::holtfill, dateLast.c_str(), ex, nullptr, "70 ",
         "holt3.txt cannot be read"},
        {"a bad date last", ImportMode::holtfill, dateLast.c_str(), ex, ex, "100",
         "holt1.txt: \"Report for\" line has day 32, March has 31"},
    };
    for (const auto& c : cases) {
        const char* names[] = {"holt1.txt", "holt2.txt", "holt3.txt"};
        const char* bodies[] = {c.holt1, c.holt2, c.holt3};
        for (int i = 0; i < 3; ++i) {
            // The files of the case before are removed first, or a file meant to be missing would
            // still be there.
            std::filesystem::remove(names[i]);
            if (bodies[i] != nullptr) {
                writeFile(names[i], bodies[i]);
            }
        }
        ScriptedProgram fresh;
        // A failure waits for a key, so one is put in beforehand; the check on keysLeft below
        // shows that it was used.
        fresh.keys.type("x");
        fillMarkers(fresh.p().table);
        const MarketTable before = fresh.p().table;
        fillScreen(fresh.con(), 'X', 31); // stands for the editor's screen beneath

        fresh.runImport(c.mode);

        SCOPED_TRACE(c.what);
        expectSameTable(fresh.p().table, before);
        std::string percent = c.percent;
        // Trailing blanks are taken off the expected number, so the check covers the digits alone.
        percent.erase(percent.find_last_not_of(' ') + 1);
        EXPECT_EQ(fresh.text(5, 25, static_cast<int>(percent.size())), percent);
        // Every line blanks the rest of its row, so nothing shows through.
        const auto toEdge = [](std::string text) { return text + std::string(55 - text.size(), ' '); };
        // The message starts at row 7 and may take a second row; the line that asks for a key
        // follows directly below whichever was last. Columns 25 to 79 make 55 characters, so a
        // longer message would break the padding above.
        int row = 7;
        EXPECT_EQ(fresh.text(row++, 25, 55), toEdge(c.message));
        if (c.continued != nullptr) {
            EXPECT_EQ(fresh.text(row++, 25, 55), toEdge(c.continued));
        }
        EXPECT_EQ(fresh.text(row, 25, 55), toEdge("Table unchanged - press a key"));
        EXPECT_EQ(fresh.text(row + 1, 25, 55), std::string(55, 'X')); // and no further
        EXPECT_EQ(fresh.keys.keysLeft(), 0u);                         // it waited for the key
        EXPECT_EQ(fresh.p().files.fileMode, FileMode::closed);
        EXPECT_FALSE(fresh.con().exited);

        // The same failure as a value, without a screen: the command line's
        // import says it in one line.
        ScriptedProgram quiet;
        CountedSteps steps;
        const ImportOutcome outcome =
            readReportFiles(quiet.p().files, quiet.p().reports, before, c.mode, nullptr, steps);
        EXPECT_FALSE(outcome.filled());
        // The table in the outcome must be the starting one, with no trace of figures read before
        // the failure.
        expectSameTable(outcome.table, before);
        const ImportMessage message = importFailureMessage(outcome.failure);
        std::string said(message.where.view());
        // The two parts of the message match the two rows on the screen, joined here by one blank.
        if (!message.why.empty()) {
            said += " " + std::string(message.why.view());
        }
        EXPECT_EQ(said, std::string(c.message) + (c.continued != nullptr ? std::string(" ") + c.continued : ""));
        EXPECT_EQ(quiet.p().files.fileMode, FileMode::closed);
    }
}

TEST_F(ImportReports, OutcomeCarriesTheFilledTableAndEveryStep)
{
    writeFile("holt1.txt", exampleReport());
    writeFile("holt2.txt", exampleReport());
    writeFile("holt3.txt", exampleReport());
    // Eight figures from each file make the step counts: 24 for three files and 8 for one.
    for (const auto& [mode, stepCount] : {std::pair{ImportMode::holtfill, 24}, {ImportMode::leftholt, 8}}) {
        ScriptedProgram fresh;
        fillMarkers(fresh.p().table);
        const MarketTable before = fresh.p().table;
        CountedSteps steps;
        const ImportOutcome outcome = readReportFiles(fresh.p().files, fresh.p().reports, before, mode, nullptr, steps);
        ASSERT_TRUE(outcome.filled());
        EXPECT_EQ(steps.count, stepCount);
        expectExampleColumn(outcome.table, presentMonth);
        EXPECT_EQ(outcome.table.asOfDay, 21);
        EXPECT_EQ(outcome.table.asOfMonth, 3);
        EXPECT_EQ(outcome.table.asOfYear, 1994);
        expectSameTable(fresh.p().table, before); // the start is a copy
    }
}

// A holt1.txt far larger than a report is refused by its size at once.
TEST_F(ImportReports, FileLargerThanAReportIsRefusedWithItsSize)
{
    writeFile("holt1.txt", exampleReport());
    // The shift is done in 64 bits because 2 << 30 is 2147483648, one more than a 32-bit int can
    // hold. The file keeps the example at its start, so its beginning alone would look like a good
    // report.
    ASSERT_EQ(truncate("holt1.txt", std::int64_t{2} << 30), 0); // 2 GB, nearly all a hole
    ScriptedProgram fresh;
    fresh.keys.type("x");
    fresh.runImport(ImportMode::leftholt);
    EXPECT_EQ(fresh.text(7, 25, 42), "holt1.txt is too large:" + std::string(19, ' '));
    EXPECT_EQ(fresh.text(8, 25, 43), "2147483648 bytes, a report is at most 16 MB");
    // No byte counted as read means the size was looked at before the contents.
    EXPECT_EQ(fresh.p().reports.bytesRead, 0u);
    EXPECT_EQ(fresh.p().table.presentColumn[1], Decimal{});
}

// The bytes this process has read through read(2) so far.
long long bytesReadSoFar()
{
    // The file holds lines of a name and a number, which the loop takes in pairs until it meets
    // rchar, the count of bytes asked of read calls by this process. Where the file cannot be
    // opened the result is -1, and the caller skips its test.
    std::ifstream io("/proc/self/io");
    std::string key;
    long long value = -1;
    while (io >> key >> value) {
        if (key == "rchar:") {
            return value;
        }
    }
    return -1;
}

// One pass over each report: holt1.txt's date line, above its figures or
// below them, is found in the same pass, so each file is read once.
// The editor's s: the series files of series/ beside pbond.dat fill every
// column for the table's own date, with the report import's progress, or
// every problem is shown and the table stays as it was.
// Each cell's value starts from its series' number times 100, so it says
// where it came from; the yields and rates, percentages, from its number
// times 10.
int seriesBase(int series)
{
    return series == 1 || series == 2 || series == 4 ? series * 10 : series * 100;
}

TEST_F(ImportReports, SeriesFillsEveryColumnForTheTablesDateOrSaysEveryProblem)
{
    std::filesystem::create_directory("series");
    const auto writeSeries = [this] {
        // The files cover 1 January to 31 March 2024, and a value changes only with the month, so
        // a figure shows which month it was taken from.
        for (int series = 1; series <= seriesCount; ++series) {
            writeFile("series/" + std::string(seriesNames[static_cast<std::size_t>(series)].ownName) + ".csv",
                      seriesFileText(
                          {2024, 1, 1}, {2024, 3, 31},
                          [series](CivilDate d) { return std::to_string(seriesBase(series) + d.month) + ".5"; },
                          series == 3));
        }
    };
    writeSeries();
    // Gives the stored form of what writeSeries put in the files: series 4 in March is 40 + 3 with
    // .5 behind it, so 43.5 becomes 4350000.
    const auto stored = [](int series, int month) { return (seriesBase(series) + month) * 100000LL + 50000; };
    {
        ScriptedProgram fresh;
        fillMarkers(fresh.p().table);
        fresh.p().table.asOfDay = 31;
        fresh.p().table.asOfMonth = 3;
        fresh.p().table.asOfYear = 2024;
        const MarketTable before = fresh.p().table;
        // The s starts the import and the escape leaves the editor.
        fresh.runEditor("s\x1b");
        const MarketTable& table = fresh.p().table;
        for (int series = 1; series <= seriesCount; ++series) {
            const auto i = static_cast<std::size_t>(series);
            // For a table dated 31 March the three columns must take their figures from March,
            // February and January.
            EXPECT_EQ(table.presentColumn[i].stored, stored(series, 3));
            EXPECT_EQ(table.oneMonthBackColumn[i].stored, stored(series, 2));
            EXPECT_EQ(table.twoMonthsBackColumn[i].stored, stored(series, 1));
        }
        EXPECT_EQ(table.asOfDay, 31);
        EXPECT_EQ(table.seriesTitles, before.seriesTitles);
        EXPECT_EQ(fresh.keys.screensAtWaits.size(), 2u); // the editor's prompts only: no message waited
        EXPECT_EQ(fresh.p().files.fileMode, FileMode::closed);
    }
    // A state of the folder or the date that must be refused. The make function spoils the files
    // after they have been written afresh, and the month is put into the table's date, where 13 is
    // meant to be no month.
    struct Case {
        const char* what;
        std::function<void()> make;
        int month;
        std::vector<std::string> rows; // from row 7, column 25
    };
    const Case cases[] = {
        {"two files refused, both named", [this] {
             writeFile("series/prime.csv", "Date,Open,High\n");
             std::filesystem::remove("series/tsx.csv");
         },
         3,
         {"series/prime.csv: line 1: no value column among \"Date\",", "\"Open\", \"High\"; name the one to read Close, Price or",
          "Value", "series: no file for TORONTO STOCK EXCHANGE (tsx.csv,", "^GSPTSE.csv or GSPTSE.csv, or name it in series.txt)"}},
        {"a date past the files", [] {}, 5,
         {"no table for 2024-05-31: 30 YEAR T-BOND YIELD", "(bond30.csv): nothing from 2024-05-24 to 2024-05-31,",
          "the last before is 2024-03-31"}},
        {"the table's own date no date", [] {}, 13,
         {"The table's date 2024-13-31 is no date: month must be", "from 1 to 12 - set it with d, m and y"}},
        {"no folder series", [] { std::filesystem::remove_all("series"); }, 3,
         {"No folder series here: put the eight series files in a", "folder series beside pbond.dat"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An earlier case may have removed a file or the whole folder, so both are made again
        // before this case spoils them.
        std::filesystem::create_directory("series");
        writeSeries();
        c.make();
        std::filesystem::remove("pbond.dat"); // the editor keeps the table in memory
        ScriptedProgram fresh;
        fillMarkers(fresh.p().table);
        fresh.p().table.asOfDay = 31;
        fresh.p().table.asOfMonth = static_cast<std::int16_t>(c.month);
        fresh.p().table.asOfYear = 2024;
        const MarketTable before = fresh.p().table;
        // The x answers the message that waits for a key, and the escape then leaves the editor.
        fresh.runEditor("sx\x1b");
        expectSameTable(fresh.p().table, before);
        // Three waits are expected: the editor's prompt, the message, and the prompt again. The
        // screen at index 1 is therefore the one with the message.
        ASSERT_EQ(fresh.keys.screensAtWaits.size(), 3u);
        const std::string& screen = fresh.keys.screensAtWaits[1];
        // A saved screen is one long text with 81 characters to a row, so row 7, column 25 is at 7
        // * 81 + 25 = 592.
        const auto at = [&screen](int row) { return screen.substr(static_cast<std::size_t>(row) * 81 + 25, 55); };
        EXPECT_EQ(at(4).substr(0, 21), "Reading Holt Files...");
        // A date that is no date and a missing folder are refused before the first step, so no
        // percentage stands there. In the other cases the import runs to 100 before its problems
        // are shown.
        EXPECT_EQ(at(5).substr(0, 3), c.month == 13 || c.rows[0].starts_with("No folder") ? "   " : "100");
        int row = 7;
        for (const std::string& text : c.rows) {
            ASSERT_LE(text.size(), 55u);
            EXPECT_EQ(at(row++), text + std::string(55 - text.size(), ' '));
        }
        EXPECT_EQ(at(row), "Table unchanged - press a key" + std::string(26, ' '));
        EXPECT_EQ(fresh.p().files.fileMode, FileMode::closed);
    }
}

TEST_F(ImportReports, EachReportIsReadOnce)
{
    const std::string filler(200, '-');
    std::string lines;
    // A hundred lines of 202 bytes make 20200 bytes of filler, so reading the report a second time
    // would add far more than the 1024 bytes allowed below.
    for (int i = 0; i < 100; ++i) {
        lines += filler + "\r\n";
    }
    const std::string example = exampleReport();
    const std::string dateLine = example.substr(0, example.find('\n') + 1);
    // In the first report the date line stands above the figures; in the second it is the very
    // last line, with filler between. A reader that went back to the start for the date would be
    // caught by the second.
    for (const std::string& report : {lines + example, lines + example.substr(dateLine.size()) + lines + dateLine}) {
        writeFile("holt1.txt", report);
        ScriptedProgram fresh;
        // The count is taken just before the import, so that the reads made while the program was
        // set up stay out of it.
        const long long before = bytesReadSoFar();
        if (before < 0) {
            GTEST_SKIP() << "no /proc/self/io here";
        }
        fresh.runImport(ImportMode::leftholt);
        const long long read = bytesReadSoFar() - before;
        EXPECT_EQ(fresh.p().table.asOfDay, 21);
        // The count takes in the reads of /proc/self/io itself, a few
        // hundred bytes; a second pass would add at least a block of the file.
        EXPECT_GE(read, static_cast<long long>(report.size()));
        EXPECT_LT(read, static_cast<long long>(report.size()) + 1024);
    }
}

} // namespace
