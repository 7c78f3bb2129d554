// The table for a date from series files a test writes in a real folder,
// through the reader, and the backtest over them against figures worked out
// here from the stored integers.

#include "series/series_table.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "calculator/price_outcome.h"
#include "common/civil_date.h"
#include "console/file_channel.h"
#include "series/backtest.h"
#include "series/series_files.h"
#include "series/series_reader.h"

namespace {

// The ten months these two dates span match the ten entries of monthlyBond, so they change
// together. The backtests start in November 2023 because its table looks two months back, to
// September, and they end in May 2024, whose actual falls in June.
constexpr CivilDate firstDay{2023, 9, 1};
constexpr CivilDate lastDay{2024, 6, 30};

// Stored integers (value x 100000) of the constant series 2 to 8.
constexpr std::array<std::int64_t, 9> constantStored{0,        0,      525000,     400000000, 850000,
                                                     15000000, 135000, 3300000000, 2000000000};
// The same values as constantStored, in the form the files carry: "5.25" is 525000. Slots 0 and 1
// stay empty because series count from 1 and series 1, the 30-year yield, varies by month. The
// values all differ, so a file taken for the wrong series would show.
constexpr std::array<const char*, 9> constantText{"", "", "5.25", "4000", "8.5", "150", "1.35", "33000", "20000"};

// The 30-year yield for each month from 2023-09: one figure a month.
constexpr std::array<std::int64_t, 10> monthlyBond{400000, 410000, 420000, 410000, 430000,
                                                   425000, 450000, 440000, 445000, 460000};
// March 2024 gives (2024 - 2023) * 12 + 3 - 9 = 6, the seventh figure, 450000. The index is
// unchecked: a date must lie between September 2023 and June 2024.
std::int64_t bondStored(CivilDate d)
{
    return monthlyBond[static_cast<std::size_t>((d.year - 2023) * 12 + d.month - 9)];
}
// Goes through the program's own decimal text, so a file's figure reads back to the same stored
// integer. Blanks on the left are cut before it goes into a comma-separated line.
std::string text(std::int64_t stored)
{
    return std::string(decimalToText(fromStored(stored)).trimmedLeft().view());
}

// One test's series folder with the channel to read it. The channel is given the address of
// `status`, so `status` is declared before it and has to stay in place as long as the channel is
// used; use a Folder where it was made.
struct Folder {
    ScratchDirectory dir;
    std::uint8_t status = 0;
    FileChannel files{&status};

    // Writes the eight files; `bond` gives the 30-year line for a date.
    void write(const SeriesValues& bond, const char* bondName = "DGS30.csv")
    {
        dir.write(bondName, seriesFileText(firstDay, lastDay, bond, false));
        for (int s = 2; s <= seriesCount; ++s) {
            const char* value = constantText[static_cast<std::size_t>(s)];
            // Series 2 to 6 get the two-column header and 7 and 8 the price header, so one folder
            // exercises both styles. In the price rows the other columns hold different figures,
            // which would give a wrong column away.
            dir.write(std::string(seriesNames[static_cast<std::size_t>(s)].ownName) + ".csv",
                      seriesFileText(
                          firstDay, lastDay, [value](CivilDate) { return std::string(value); }, s >= 7));
        }
    }
    // Fills `set` and returns the reader's problems as one text. Empty means the folder was
    // accepted, which the tests assert before they use the set.
    std::string read(SeriesSet& set) { return joinedProblems(readSeriesFolder(files, dir.path, set)); }
};

// One figure for a whole month: a value read back tells which month it was observed in, but not
// which day.
std::string everyDay(CivilDate d)
{
    return text(bondStored(d));
}

TEST(SeriesTable, TakesTheLastObservationWithinAWeek)
{
    Folder folder;
    // Weekends left out, and a '.' on 2024-02-29: March 31 looks back to
    // February 29 for -1 Month and finds February 28's figure.
    folder.write([](CivilDate d) {
        // Adding 4 makes day number 0 a Thursday, as it is when days count from 1970-01-01.
        // Saturdays and Sundays return empty text, so the file has no line at all for them.
        const int weekday = (dayNumberOf(d) + 4) % 7; // 0 Sunday
        if (weekday == 0 || weekday == 6) {
            return std::string();
        }
        // Unlike an empty text, "." does produce a line, one with a date and no figure. The reader
        // has to pass over it without reporting a problem, and the lookup has to go on to the day
        // before.
        return d == CivilDate{2024, 2, 29} ? std::string(".") : everyDay(d);
    });
    SeriesSet set;
    ASSERT_EQ(folder.read(set), "");
    EXPECT_EQ(set.fileNames[1], "DGS30.csv");
    EXPECT_EQ(set.fileNames[8], "tsx.csv");

    // 2024-03-31 is a Sunday: the Friday before counts.
    const TableForDate built = buildTableForDate(set, {2024, 3, 31});
    // Series number 0 in the gap means that all columns were filled; any other number is the
    // series that lacked a value. The description is printed if this fails.
    ASSERT_EQ(built.gap.series, 0) << describeSeriesGap(set, built.gap);
    EXPECT_EQ(built.table.asOfDay, 31);
    EXPECT_EQ(built.table.asOfMonth, 3);
    EXPECT_EQ(built.table.asOfYear, 2024);
    EXPECT_EQ(built.table.presentColumn[1].stored, 450000);
    EXPECT_EQ(built.table.oneMonthBackColumn[1].stored, 425000);  // 2024-02-28
    EXPECT_EQ(built.table.twoMonthsBackColumn[1].stored, 430000); // 2024-01-31
    // Series 2 to 8 never change, so the three columns must agree, whichever header style the file
    // had.
    for (std::size_t s = 2; s <= seriesCount; ++s) {
        for (int c = presentMonth; c <= columnCount; ++c) {
            EXPECT_EQ(tableColumn(built.table, c)[s].stored, constantStored[s]) << s << " " << c;
        }
    }
    EXPECT_EQ(built.table.seriesTitles[1], "30 YEAR T-BOND YIELD  ");
}

// The limit is tested from both sides: a value seven days old is accepted, one eight days old is
// refused. The window named in the message includes both its ends. The September date has a figure
// of its own, so its gap comes from an earlier column, looked up from 2023-08-15.
TEST(SeriesTable, RefusesAValueOlderThanAWeekNamingCivilDateAndLastFound)
{
    Folder folder;
    // The series ends early, on 2024-03-20.
    folder.write([](CivilDate d) { return dayNumberOf(d) <= dayNumberOf({2024, 3, 20}) ? everyDay(d) : ""; });
    SeriesSet set;
    ASSERT_EQ(folder.read(set), "");
    EXPECT_EQ(buildTableForDate(set, {2024, 3, 27}).gap.series, 0); // 7 days: still fresh
    const TableForDate built = buildTableForDate(set, {2024, 3, 28});
    EXPECT_EQ(built.gap.series, 1);
    EXPECT_EQ(describeSeriesGap(set, built.gap),
              "30 YEAR T-BOND YIELD (DGS30.csv): nothing from 2024-03-21 to 2024-03-28, the last before is 2024-03-20");
    const TableForDate before = buildTableForDate(set, {2023, 9, 15}); // -1 Month lies before the first day
    EXPECT_EQ(describeSeriesGap(set, before.gap),
              "30 YEAR T-BOND YIELD (DGS30.csv): nothing from 2023-08-08 to 2023-08-15, and nothing before");
}

TEST(SeriesReader, TakesFilesAsTheyDownloadAndTheOnesSeriesTxtNames)
{
    Folder folder;
    folder.write(everyDay, "dgs30.csv");
    // Together these names show that letter case, a leading "^" and the extension do not keep a
    // file from being matched. Only names change: Yen.tsv still has commas between its fields.
    for (const auto& [from, to] : {std::pair{"bill3m.csv", "DTB3.CSV"}, {"sp500.csv", "^GSPC.csv"},
                                   {"prime.csv", "DPRIME.txt"}, {"yen.csv", "Yen.tsv"}, {"nikkei.csv", "N225.csv"}}) {
        std::filesystem::rename(folder.dir.file(from), folder.dir.file(to));
    }
    // With tsx.csv still there, the file named in series.txt would be a second one for the same
    // series, which is refused.
    std::filesystem::remove(folder.dir.file("tsx.csv"));
    // The date is chosen to be valid both ways: 2 January read month first, 1 February read day
    // first. What it becomes therefore depends on the date-order line in series.txt.
    folder.dir.write("my export.csv", "Date,Close\n01/02/2024,20000\n");
    // Covers a comment line, a blank line, a series name in capitals and a file name with a space
    // in it.
    folder.dir.write("series.txt", "# Toronto from the broker\n\nTSX = my export.csv\ndate-order = dmy\n");
    SeriesSet set;
    ASSERT_EQ(folder.read(set), "");
    // Names are expected as they stand on disk, case included, since messages quote them. Slot 0
    // belongs to no series.
    const std::array<const char*, 9> names{"",         "dgs30.csv", "DTB3.CSV",  "^GSPC.csv",    "DPRIME.txt",
                                           "Yen.tsv", "cad.csv",   "N225.csv", "my export.csv"};
    for (int s = 1; s <= seriesCount; ++s) {
        EXPECT_EQ(set.fileNames[static_cast<std::size_t>(s)], names[static_cast<std::size_t>(s)]);
    }
    // The value column comes from the header: the second column under the statistics header,
    // whatever its name, and Close among the six figures of the price header.
    EXPECT_EQ(set.layouts[1].valueColumn, "ID");
    EXPECT_EQ(set.layouts[7].valueColumn, "Close");
    ASSERT_EQ(set.series[8].size(), 1u);
    EXPECT_EQ(set.series[8][0].dayNumber, dayNumberOf({2024, 2, 1}));
    EXPECT_EQ(set.layouts[8].dates, DateLayout::dayMonthSlashed);
}

// Each case spoils a fresh folder and compares the whole text of problems, so a missing, extra or
// reordered message fails as well as a wrong one.
TEST(SeriesReader, RefusesNamingEveryProblemOfTheFolderAtOnce)
{
    struct Case {
        const char* name;
        std::function<void(Folder&)> make;
        std::vector<std::string> refusals; // each after the folder's path
    };
    const Case cases[] = {
        {"both names for one series",
         [](Folder& f) {
             f.write(everyDay);
             // This file has a header and no rows, yet the clash of names is all that is reported.
             f.dir.write("bond30.csv", "DATE,X\n");
         },
         {": both DGS30.csv and bond30.csv hold 30 YEAR T-BOND YIELD; keep one"}},
        {"a file series.txt names beside one named for the series",
         [](Folder& f) {
             f.write(everyDay);
             // mine.csv is never written. The clash with DGS30.csv is reported and its absence is
             // not.
             f.dir.write("series.txt", "bond30 = mine.csv\n");
         },
         {": both DGS30.csv and mine.csv hold 30 YEAR T-BOND YIELD; keep one"}},
        {"no file, and one whose name comes close",
         [](Folder& f) {
             f.write(everyDay);
             std::filesystem::remove(f.dir.file("tsx.csv"));
             f.dir.write("^GSPTSE.xlsx", "");
         },
         {": no file for TORONTO STOCK EXCHANGE (tsx.csv, ^GSPTSE.csv or GSPTSE.csv, or name it in series.txt); "
          "found ^GSPTSE.xlsx"}},
        {"every problem, in the series' order",
         [](Folder& f) {
             // The bond figures go under a name that matches no series, so series 1 has no file.
             // The stray file itself draws no message.
             f.write(everyDay, "nothing.csv");
             f.dir.write("prime.csv", "DATE,DPRIME\n2024-01-02,8.5\n2024-01-05,8.5\n2024-01-04,8.5\n");
             // The unquoted 1,234 splits into two fields, three in all against two in the header.
             // The lines end in CR LF, and the quoted line in the message must not carry the CR.
             f.dir.write("yen.csv", "DATE,DEXJPUS\r\n2024-01-02,150\r\n2024-01-03,1,234\r\n");
             // One byte over the limit: 64 * 1024 * 1024 is 67108864. Resizing gives the file its
             // length without the test having to write that much text.
             std::filesystem::resize_file(f.dir.file("nikkei.csv"), 64ULL * 1024 * 1024 + 1);
         },
         {": no file for 30 YEAR T-BOND YIELD (bond30.csv or DGS30.csv, or name it in series.txt)",
          "/prime.csv: line 4: 2024-01-04 after 2024-01-05: the dates neither rise nor fall throughout; sort the "
          "file by date",
          "/yen.csv: line 3: 3 fields where the header has 2: \"2024-01-03,1,234\"; a figure with a thousands "
          "separator goes in quotes (\"4,779.21\")",
          "/nikkei.csv: 67108865 bytes, more than a series file can be (67108864)"}},
        {"series.txt's own lines",
         [](Folder& f) {
             f.write(everyDay);
             f.dir.write("series.txt", "gold = gold.csv\ntsx\ndate-order = ymd\n");
         },
         {"/series.txt line 1: \"gold\" is no series; name one of bond30, bill3m, sp500, prime, yen, cad, nikkei, "
          "tsx",
          "/series.txt line 2: \"tsx\" is not name = file; write one series a line, as sp500 = my export.csv",
          "/series.txt line 3: date-order is mdy or dmy, not \"ymd\""}},
        {"a file series.txt names that is not there",
         [](Folder& f) {
             f.write(everyDay);
             // Without this removal the case would end in the clash of two files for one series,
             // not in the failed read.
             std::filesystem::remove(f.dir.file("tsx.csv"));
             f.dir.write("series.txt", "tsx = gone.csv\n");
         },
         {"/gone.csv: cannot be read: file or directory not found"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Folder folder;
        c.make(folder);
        SeriesSet set;
        std::string expected;
        for (const std::string& refusal : c.refusals) {
            // The refusals are joined by line breaks with none at the end, and each starts with
            // this run's folder path, which the table of cases cannot know.
            expected += (expected.empty() ? "" : "\n") + folder.dir.path + refusal;
        }
        EXPECT_EQ(folder.read(set), expected);
    }
}

// ---- the backtest, figured here on the stored integers ----

__extension__ using Wide = __int128;

// Product of two stored values, cut toward zero: -73103 times 410000 gives -299722, not -299723.
// The 128-bit step keeps the product from overflowing before the division; the result has to fit
// 64 bits again.
std::int64_t cutProduct(std::int64_t a, std::int64_t b)
{
    return static_cast<std::int64_t>(static_cast<Wide>(a) * b / 100000);
}
// Quotient of two stored values, cut toward zero. The scaling comes before the division to keep
// five decimals; `b` must not be 0.
std::int64_t cutQuotient(std::int64_t a, std::int64_t b)
{
    return static_cast<std::int64_t>(static_cast<Wide>(a) * 100000 / b);
}

// With series 2 to 8 constant every relative change and the bill's change
// are 0: what is left of each model's terms.
std::int64_t model1(std::int64_t p, std::int64_t m1, std::int64_t m2)
{
    // Every term is cut on its own before the sum, so merging terms could change the last digit:
    // -189 times 850000 gives -1606, its half dropped. November 2023 (420000, 410000, 400000)
    // comes to 612679 - 13125 - 1606 - 299722 + 103320 + 22890 = 424436.
    return cutProduct(145876, p) + cutProduct(-2500, 525000) + cutProduct(-189, 850000) + cutProduct(-73103, m1) +
           cutProduct(25830, m2) + cutProduct(4360, 525000);
}
std::int64_t model2(std::int64_t p, std::int64_t m1, std::int64_t m2)
{
    // The last two terms take the changes from month to month, not the levels. November 2023 gives
    // 412015 + 10930 + 5267 - 2286 = 425926.
    return cutProduct(98099, p) + cutProduct(2082, 525000) + cutProduct(52674, p - m1) + cutProduct(-22861, m1 - m2);
}
// A month's percent return: a twelfth of the yield plus the yield's relative fall. From 420000 to
// 410000 the fall is 2380, times 1200 is 2856000, plus 420000 is 3276000, and a twelfth of that is
// 273000, or 2.73 percent. The order of the cuts decides the last digit.
std::int64_t bondReturn(std::int64_t b, std::int64_t f)
{
    return cutQuotient(b + cutQuotient(b - f, b) * 1200, 1200000);
}
constexpr std::int64_t billReturn = 525000LL * 100000 / 1200000; // 5.25 / 12 = 0.4375

TEST(Backtest, FollowsEachModelsPositionAndSkipsMonthsWithTheirReasons)
{
    Folder folder;
    // The 30-year series has a gap from 2024-04-10 to 2024-05-05: the April
    // month has no actual, the May month no table.
    folder.write([](CivilDate d) {
        const std::int32_t n = dayNumberOf(d);
        // April is bought on 1 April, before the gap, but its actual on 1 May looks back to 24
        // April and finds nothing. May needs that same day for its table, so the two reasons
        // differ in their first word.
        return n >= dayNumberOf({2024, 4, 10}) && n <= dayNumberOf({2024, 5, 5}) ? std::string() : everyDay(d);
    });
    SeriesSet set;
    ASSERT_EQ(folder.read(set), "");
    // The results screen's arithmetic for a bonds month: every figure here.
    const BacktestResult r = runBacktest(set, {{2023, 11, 2024, 5, 1}, BondLeg::linear});

    EXPECT_EQ(r.monthsAsked, 7);
    ASSERT_EQ(r.skipped.size(), 2U);
    EXPECT_EQ(r.skipped[0].date, (CivilDate{2024, 4, 1}));
    EXPECT_EQ(r.skipped[0].reason, "actual: 30 YEAR T-BOND YIELD (DGS30.csv): nothing from 2024-04-24 to 2024-05-01, "
                                   "the last before is 2024-04-09");
    EXPECT_EQ(r.skipped[1].date, (CivilDate{2024, 5, 1}));
    EXPECT_EQ(r.skipped[1].reason, "table: 30 YEAR T-BOND YIELD (DGS30.csv): nothing from 2024-04-24 to 2024-05-01, "
                                   "the last before is 2024-04-09");
    ASSERT_EQ(r.months.size(), 5U);

    // Four running values from 100.00000: model 1, model 2, bonds throughout, bills throughout.
    // The errors below have three places, the third for the forecast of no change; hits are
    // counted for the two models.
    std::array<std::int64_t, 4> value{10000000, 10000000, 10000000, 10000000};
    std::array<std::int64_t, 3> errorSum{};
    std::array<int, 2> hits{};
    // Adds `percent` of `v`, multiplying before dividing by 100.00000, with a cut at each step:
    // 10000000 at 273000 grows to 10273000.
    const auto grow = [](std::int64_t v, std::int64_t percent) {
        return v + cutQuotient(cutProduct(v, percent), 10000000);
    };
    const auto sign = [](std::int64_t x) { return (x > 0) - (x < 0); };
    for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE(k);
        const std::size_t i = static_cast<std::size_t>(k) + 2; // November 2023 is month 2 of monthlyBond
        const std::int64_t b = monthlyBond[i];
        const std::int64_t a = monthlyBond[i + 1];
        const std::int64_t f1 = model1(b, monthlyBond[i - 1], monthlyBond[i - 2]);
        const std::int64_t f2 = model2(b, monthlyBond[i - 1], monthlyBond[i - 2]);
        const BacktestMonth& m = r.months[static_cast<std::size_t>(k)];
        EXPECT_EQ(m.bondYield.stored, b);
        EXPECT_EQ(m.billRate.stored, 525000);
        EXPECT_EQ(m.actual.stored, a);
        EXPECT_EQ(m.forecasts[0].stored, f1);
        EXPECT_EQ(m.forecasts[1].stored, f2);
        // The forecast picks the holding, while the actual yield decides what it earns further
        // down. The comparison is strict, so a tie goes to bills.
        const bool bonds1 = bondReturn(b, f1) > billReturn;
        const bool bonds2 = bondReturn(b, f2) > billReturn;
        EXPECT_EQ(m.positions[0], bonds1 ? Holding::bonds : Holding::bills);
        EXPECT_EQ(m.positions[1], bonds2 ? Holding::bonds : Holding::bills);
        const std::int64_t realised = bondReturn(b, a);
        // The right side is worked out in full from the old values before the assignment. Both
        // models earn the same realised bond return when they hold bonds.
        value = {grow(value[0], bonds1 ? realised : billReturn), grow(value[1], bonds2 ? realised : billReturn),
                 grow(value[2], realised), grow(value[3], billReturn)};
        for (std::size_t s = 0; s < 4; ++s) {
            EXPECT_EQ(m.values[s].stored, value[s]) << s;
        }
        const std::array<std::int64_t, 3> judged{f1, f2, b};
        for (std::size_t q = 0; q < 3; ++q) {
            errorSum[q] += judged[q] > a ? judged[q] - a : a - judged[q];
        }
        for (std::size_t q = 0; q < 2; ++q) {
            // A hit means forecast and actual lie on the same side of today's yield. For November
            // 2023 model 1 says 424436 from 420000 and the yield falls to 410000: a miss.
            hits[q] += sign(judged[q] - b) == sign(a - b) ? 1 : 0;
        }
    }
    // Not every month the same way, or the strategies prove little.
    EXPECT_NE(r.months[0].positions[0], r.months[1].positions[0]);
    for (std::size_t s = 0; s < 4; ++s) {
        EXPECT_EQ(r.strategies[s].endingValue.stored, value[s]);
        EXPECT_EQ(r.strategies[s].totalReturn.stored, value[s] - 10000000);
        // Multiplied by 12 before dividing by the five months held, so the one cut falls at the
        // end. Skipped months do not count toward the period.
        EXPECT_EQ(r.strategies[s].simpleAnnual.stored, (value[s] - 10000000) * 12 / 5) << s;
    }
    for (std::size_t q = 0; q < 3; ++q) {
        EXPECT_EQ(r.forecasts[q].meanAbsoluteError.stored, errorSum[q] / 5) << q;
    }
    for (std::size_t q = 0; q < 2; ++q) {
        ASSERT_TRUE(r.forecasts[q].direction.has_value());
        EXPECT_EQ(r.forecasts[q].direction->hits, hits[q]) << q;
        EXPECT_EQ(r.forecasts[q].direction->monthsMoved, 5) << q; // the yield moved every month
    }
    EXPECT_FALSE(r.forecasts[2].direction.has_value()); // "no change" has no direction of its own
}

TEST(Backtest, TakesAShorterMonthsLastDayAndCountsNothingWithNoMonthHeld)
{
    Folder folder;
    folder.write(everyDay);
    SeriesSet set;
    ASSERT_EQ(folder.read(set), "");
    const BacktestResult r = runBacktest(set, {2024, 1, 2024, 3, 31});
    ASSERT_EQ(r.months.size(), 3U);
    EXPECT_EQ(r.months[0].date, (CivilDate{2024, 1, 31}));
    EXPECT_EQ(r.months[0].actualDate, (CivilDate{2024, 2, 29}));
    EXPECT_EQ(r.months[1].date, (CivilDate{2024, 2, 29}));
    // The day asked for is kept through a short month: after 29 February the date returns to 31
    // March and does not stay on the 29th.
    EXPECT_EQ(r.months[1].actualDate, (CivilDate{2024, 3, 31}));
    EXPECT_EQ(r.months[2].date, (CivilDate{2024, 3, 31}));

    // No series reaches 2030, so both months are skipped. The values stay at the starting 100, the
    // sums are 0, and figures that need observations are absent, not zero.
    const BacktestResult none = runBacktest(set, {2030, 1, 2030, 2, 1});
    EXPECT_EQ(none.months.size(), 0U);
    EXPECT_EQ(none.skipped.size(), 2U);
    EXPECT_EQ(none.strategies[0].endingValue.stored, 10000000);
    EXPECT_EQ(none.strategies[0].simpleAnnual.stored, 0);
    EXPECT_EQ(none.strategies[0].compoundAnnual, 0);
    EXPECT_FALSE(none.strategies[0].volatility.has_value());
    EXPECT_FALSE(none.forecasts[0].absoluteLoss.has_value());
    EXPECT_EQ(none.forecasts[0].meanAbsoluteError.stored, 0);
}

TEST(Backtest, EachMonthsActualDateIsTheNextMonthsAsOfDateForEveryDay)
{
    Folder folder;
    folder.write(everyDay);
    SeriesSet set;
    ASSERT_EQ(folder.read(set), "");
    // The extremes use up the written days exactly: 1 November looks back to 1 September, and 31
    // May looks ahead to 30 June.
    for (int day = 1; day <= 31; ++day) {
        SCOPED_TRACE(day);
        // November to May: months of 30 and 31 days and a leap February.
        const BacktestMonths c = collectBacktestMonths(set, {{2023, 11, 2024, 5, day}, BondLeg::linear});
        ASSERT_EQ(c.months.size(), 7U);
        for (std::size_t i = 0; i < c.months.size(); ++i) {
            const CivilDate d = c.months[i].date;
            const std::int16_t monthDays = daysInMonth(d.month, d.year);
            EXPECT_EQ(d.day, day < monthDays ? day : monthDays) << i;
            if (i + 1 < c.months.size()) {
                EXPECT_EQ(c.months[i].actualDate, c.months[i + 1].date) << i;
            }
        }
        const CivilDate june = c.months.back().actualDate; // the as-of date the period would go on to
        EXPECT_EQ(june, (CivilDate{2024, 6, static_cast<std::int16_t>(day < 30 ? day : 30)}));
    }
}

// A bond's price with accrued interest in plain floating point: the coupons
// and the redemption discounted at half the yield a half-year, from the end
// of the current period, w of it still to run.
double bondPriceWithAccrued(double coupon, double yield, double w, int payments)
{
    // Yields are in percent a year, so half a year's rate is the yield over 200. The next coupon
    // is w half-years off and the last, with the redemption, w + payments - 1. With w at 1 and the
    // coupon equal to the yield the price is 100.
    const double v = 1 / (1 + yield / 200);
    double price = 100 * std::pow(v, w + payments - 1);
    for (int j = 1; j <= payments; ++j) {
        price += coupon / 2 * std::pow(v, w + j - 1);
    }
    return price;
}

TEST(Backtest, ABondsMonthEarnsAParThirtyYearBondsPriceWithAccruedInterest)
{
    Folder folder;
    folder.write(everyDay);
    SeriesSet set;
    ASSERT_EQ(folder.read(set), "");
    struct Case {
        int day;
        CivilDate date; // bought, at the yield of that month
        CivilDate sold; // at the next month's yield
        CivilDate matures;
    };
    const Case cases[] = {
        {1, {2023, 11, 1}, {2023, 12, 1}, {2053, 11, 1}},
        {1, {2023, 12, 1}, {2024, 1, 1}, {2053, 12, 1}},   // over the year's end
        {31, {2024, 2, 29}, {2024, 3, 31}, {2054, 2, 28}}, // no 29 February in 2054
        {31, {2024, 4, 30}, {2024, 5, 31}, {2054, 4, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(isoDateText(c.date).view()));
        // The period is a single month and no bond leg is named, so this takes the default, the
        // priced bond that the figures below are checked against.
        const BacktestMonths bond =
            collectBacktestMonths(set, {{c.date.year, c.date.month, c.date.year, c.date.month, c.day}});
        ASSERT_EQ(bond.months.size(), 1U);
        const CollectedMonth& m = bond.months[0];
        EXPECT_EQ(m.actualDate, c.sold);
        const std::int64_t b = bondStored(c.date);
        const std::int64_t a = bondStored(c.sold);
        // From the calculator, to the last digit.
        const PriceOutcome priced = priceBond(c.matures, c.sold, fromStored(b), fromStored(a));
        ASSERT_EQ(priced.fault, BondFault::none);
        // The bond was bought at par with its coupon equal to the yield, so the return in percent
        // is the price with accrued interest less 100.
        EXPECT_EQ(m.bondReturn.stored, priced.prices.dirtyPrice.stored - 10000000);
        // And a bond's price indeed: the textbook sum, within the
        // calculator's cuts, a month into the first of 60 half-years.
        const double w = static_cast<double>(priced.period.daysToNextCoupon) / priced.period.daysInPeriod;
        EXPECT_EQ(priced.period.paymentsRemaining, 60);
        // The floating-point sum has no cuts, hence a tolerance of 0.002 percentage points here
        // and exact equality against the calculator above.
        EXPECT_NEAR(static_cast<double>(m.bondReturn.stored) / 1e5,
                    bondPriceWithAccrued(static_cast<double>(b) / 1e5, static_cast<double>(a) / 1e5, w, 60) - 100,
                    0.002);
        // --returns linear keeps the results screen's figure.
        const BacktestMonths linear = collectBacktestMonths(
            set, {{c.date.year, c.date.month, c.date.year, c.date.month, c.day}, BondLeg::linear});
        ASSERT_EQ(linear.months.size(), 1U);
        EXPECT_EQ(linear.months[0].bondReturn.stored, bondReturn(b, a));
        EXPECT_EQ(linear.months[0].billReturn.stored, billReturn);
        EXPECT_EQ(m.billReturn.stored, billReturn);
    }
}

} // namespace
