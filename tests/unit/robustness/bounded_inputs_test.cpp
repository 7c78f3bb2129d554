// What the command line reads is bounded and what it says is true: standard
// input is read no further than a table can be; a backtest that judged no
// month, or a series file with no day in it, ends with 1 and says why; a
// file whose lines end with a carriage return alone is read line by line; a
// value past what the figures can carry, or a yield that is no percentage,
// is refused at its line; a file's bytes and an argument reach the terminal
// escaped.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "series/series_file.h"
#include "series/series_files.h"
#include "support/command_run.h"

namespace {

// A folder of every series, every day of 2024 to June 15, each value its
// series' base plus the month; `change` may rewrite one file's text.
struct SeriesFolder {
    ScratchDirectory dir;

    static std::string fileName(int s) { return std::string(seriesNames[static_cast<std::size_t>(s)].ownName) + ".csv"; }
    static std::string text(int s)
    {
        const int base = s == 1 ? 0 : s == 2 || s == 4 ? s * 10 : s * 100;
        return seriesFileText(
            {2024, 1, 1}, {2024, 6, 15}, [base](CivilDate d) { return std::to_string(base + d.month) + ".5"; },
            s == 3);
    }
    SeriesFolder()
    {
        for (int s = 1; s <= seriesCount; ++s) {
            dir.write(fileName(s), text(s));
        }
    }
    CommandOutcome backtest(const std::vector<std::string>& more = {}) const
    {
        std::vector<std::string> words{"backtest", "--series", dir.path, "--from", "2024-02", "--to", "2024-04"};
        words.insert(words.end(), more.begin(), more.end());
        return runCommand(words);
    }
};

TEST(BoundedInputs, StandardInputIsReadNoFurtherThanATable)
{
    const CommandOutcome endless = runCommand({"table", "--table", "-"}, std::string(4u << 20, 'y'));
    EXPECT_EQ(endless.status, 1);
    EXPECT_EQ(endless.err, "pbond: standard input is not a pbond table (more than 198 bytes; a table is 198)\n");
}

TEST(BoundedInputs, NothingJudgedIsNoResult)
{
    SeriesFolder folder;
    const CommandOutcome before = runCommand(
        {"backtest", "--series", folder.dir.path, "--from", "2020-01", "--to", "2020-03"});
    EXPECT_EQ(before.status, 1);
    EXPECT_EQ(before.err, "pbond: no month of the period could be judged: all 3 were skipped, as the list above says\n");
    EXPECT_NE(before.out.find("Skipped months:"), std::string::npos) << before.out;

    for (const std::string& empty : {std::string("DATE,VALUE\n"), std::string("DATE,VALUE\n2024-01-02,.\n")}) {
        folder.dir.write(SeriesFolder::fileName(2), empty);
        const CommandOutcome header = folder.backtest();
        EXPECT_EQ(header.status, 1);
        EXPECT_EQ(header.err, "pbond: " + folder.dir.file("bill3m.csv") +
                                  ": no day with a value: the file holds a header alone, or only missing days\n");
    }
}

TEST(BoundedInputs, ACarriageReturnAloneEndsALine)
{
    SeriesFolder folder;
    const CommandOutcome lineFeeds = folder.backtest({"--csv"});
    ASSERT_EQ(lineFeeds.status, 0) << lineFeeds.err;
    std::string text = SeriesFolder::text(1);
    for (char& c : text) {
        c = c == '\n' ? '\r' : c;
    }
    folder.dir.write(SeriesFolder::fileName(1), text);
    const CommandOutcome returns = folder.backtest({"--csv"});
    EXPECT_EQ(returns.status, 0) << returns.err;
    EXPECT_EQ(returns.out, lineFeeds.out);
}

TEST(BoundedInputs, ValuesPastTheFiguresOrNoPercentagesAreRefusedAtTheirLine)
{
    struct Case {
        int series;
        const char* value;
        const char* refusal; // empty: taken
    } const cases[] = {
        {8, "999999999999.99999", "is too large for pbond's figures (at most 99999999.99999 either way)"},
        {7, "-100000000", "is too large for pbond's figures (at most 99999999.99999 either way)"},
        {7, "99999999.99999", ""},
        {1, "999999999999.99999", "is too large for pbond's figures (at most 99999999.99999 either way)"},
        {1, "150", "is not a percentage: a yield or rate is from -20 to 100"},
        {2, "-20.00001", "is not a percentage: a yield or rate is from -20 to 100"},
        {4, "100.00001", "is not a percentage: a yield or rate is from -20 to 100"},
        {1, "100", ""},
        {2, "-20", ""},
        {5, "150", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(SeriesFolder::fileName(c.series)) + " " + c.value);
        SeriesFolder folder;
        std::string text = SeriesFolder::text(c.series);
        // The value of line 3, whatever its date.
        const std::size_t line3 = text.find('\n', text.find('\n') + 1) + 1;
        const std::size_t comma = text.find(',', line3);
        text.replace(comma + 1, text.find('\n', comma) - comma - 1, c.value);
        folder.dir.write(SeriesFolder::fileName(c.series), text);
        const CommandOutcome done = folder.backtest();
        if (*c.refusal == '\0') {
            EXPECT_EQ(done.status, 0) << done.err;
        } else {
            EXPECT_EQ(done.status, 1);
            EXPECT_EQ(done.err, "pbond: " + folder.dir.file(SeriesFolder::fileName(c.series)) + ": line 3: \"" +
                                    c.value + "\" " + c.refusal + "\n");
        }
    }
}

TEST(BoundedInputs, OutsideBytesReachTheTerminalEscaped)
{
    SeriesFolder folder;
    folder.dir.write(SeriesFolder::fileName(2), "DATE,VALUE\n2024-01-02,\xc2\x9b" "31m\xff\n");
    const CommandOutcome header = folder.backtest();
    EXPECT_EQ(header.status, 1);
    EXPECT_NE(header.err.find("\\xc2\\x9b31m\\xff"), std::string::npos) << header.err;
    EXPECT_EQ(header.err.find("\xc2\x9b"), std::string::npos) << header.err;

    const CommandOutcome argument = runCommand({"backtest", "--series", "\x1b]0;pwned\x07", "--from", "2024-02",
                                                "--to", "2024-04"});
    EXPECT_EQ(argument.status, 1);
    EXPECT_EQ(argument.err, "pbond: \\x1b]0;pwned\\x07: file or directory not found\n");
}

} // namespace
