#include "market/editor.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "market/table_store.h"
#include "market/market_test_support.h"
#include "support/program_fixture.h"

namespace {

struct EditorTest : ::testing::Test {
    InScratchDirectory here;
    ScriptedProgram s;

    const ScratchDirectory& dir() const { return here.dir; }
    MarketTable& table() { return s.p().table; }
    void run(const std::string& keys) { s.runEditor(keys); }
    // The screen as it stood at the n-th key wait, row r (rows end in '\n').
    std::string rowAtWait(std::size_t n, int r) const
    {
        return s.keys.screensAtWaits.at(n).substr(static_cast<std::size_t>(r) * 81, 80);
    }
    // pbond.dat holding the sample table, read-only; its bytes.
    std::string readOnlySample()
    {
        const std::string bytes = marketFileImage(sampleTable());
        dir().write("pbond.dat", bytes);
        EXPECT_EQ(0, chmod("pbond.dat", 0444));
        return bytes;
    }
    // After day 15 was typed and the save failed: the edit is in memory
    // only, and the old file is whole with nothing beside it.
    void expectEditOnlyInMemory(const std::string& oldFile)
    {
        EXPECT_EQ(table().asOfDay, 15);
        EXPECT_EQ(dir().read("pbond.dat"), oldFile);
        EXPECT_EQ(dir().names(), (std::set<std::string>{"pbond.dat"}));
    }
};

std::string padded(std::string text, std::size_t width = 80)
{
    text.resize(width, ' ');
    return text;
}

TEST_F(EditorTest, ScreenOnFirstUseAndSaveOfZeros)
{
    run("\x1b");
    const std::string zero = "            0.00000";
    EXPECT_EQ(rowAtWait(0, 4), padded("day        0"));
    EXPECT_EQ(rowAtWait(0, 5), padded("month      0"));
    EXPECT_EQ(rowAtWait(0, 6), padded("year       0"));
    // The headings end in columns 40, 59 and 78, over the values' last digits.
    EXPECT_EQ(rowAtWait(0, 7),
              padded(padded("Title", 34) + padded("Present", 18) + padded("-1 Month", 18) + "-2 Months"));
    EXPECT_EQ(rowAtWait(0, 8), padded("30 YEAR T-BOND YIELD  " + zero + zero + zero));
    EXPECT_EQ(rowAtWait(0, 15), padded("TORONTO STOCK EXCHANGE" + zero + zero + zero));
    EXPECT_EQ(rowAtWait(0, 16), padded(""));
    EXPECT_EQ(rowAtWait(0, 17), padded("Enter (d)ay (m)onth (y)ear (r)ight (h)oltfill (l)eftholt"));
    EXPECT_EQ(rowAtWait(0, 18), padded("Enter Column to change 1-3 "));
    for (int r : {0, 3, 19, 24}) {
        EXPECT_EQ(rowAtWait(0, r), padded("")) << r;
    }
    for (int r = 0; r < 25; ++r) {
        EXPECT_EQ(attributeRow(s.pc(), r), std::string(80, '\x1f')) << r;
    }
    EXPECT_EQ(dir().read("pbond.dat"), std::string(198, '\0'));
    ASSERT_FALSE(s.keys.tones.empty());
    EXPECT_EQ(s.keys.tones[0].halfPeriod, 400);
    EXPECT_EQ(s.keys.tones[0].cycles, 20);
}

TEST_F(EditorTest, ValuesEndUnderTheirHeadings)
{
    MarketTable t = sampleTable();
    t.presentColumn[2] = fromStored(725000);
    t.twoMonthsBackColumn[2] = fromStored(-1);
    dir().write("pbond.dat", marketFileImage(t));
    run("\x1b");
    EXPECT_EQ(rowAtWait(0, 4), padded("day       31"));
    EXPECT_EQ(rowAtWait(0, 6), padded("year    1994"));
    const std::string line = rowAtWait(0, 9);
    EXPECT_EQ(line.substr(0, 22), "3 MONTH T_BILL RATE   ");
    EXPECT_EQ(line.substr(22, 19), "            7.25000");
    EXPECT_EQ(line.substr(60, 19), "           -0.00001");
    EXPECT_EQ(line[79], ' ');
}

TEST_F(EditorTest, CommandsChangeTheTableAndEscSaves)
{
    struct Case {
        const char* keys;
        void (*expect)(MarketTable&);
    };
    const Case cases[] = {
        // Stored as typed, not validated.
        {"m13\rd0\ry-5\r\x1b",
         [](MarketTable& t) {
             t.asOfMonth = 13;
             t.asOfDay = 0;
             t.asOfYear = -5;
         }},
        {"281.5\r\x1b", [](MarketTable& t) { t.oneMonthBackColumn[8] = fromStored(150000); }},
        {"11-2.25\r\x1b", [](MarketTable& t) { t.presentColumn[1] = fromStored(-225000); }},
        {"r\x1b",
         [](MarketTable& t) {
             for (std::size_t i = 1; i <= seriesCount; ++i) {
                 const Decimal wrapped = t.twoMonthsBackColumn[i];
                 t.twoMonthsBackColumn[i] = t.oneMonthBackColumn[i];
                 t.oneMonthBackColumn[i] = t.presentColumn[i];
                 t.presentColumn[i] = wrapped;
             }
         }},
        {"rrr\x1b", [](MarketTable&) {}},
        // Only redraws: capitals, column 4, rows 0 and 9.
        {"MDYRHL\x1b", [](MarketTable&) {}},
        {"4\x1b", [](MarketTable&) {}},
        {"10\x1b", [](MarketTable&) {}},
        {"39\x1b", [](MarketTable&) {}},
        // Esc at the row prompt saves too.
        {"m7\r2\x1b", [](MarketTable& t) { t.asOfMonth = 7; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        s.keys = ScriptFrontEnd();
        s.program = std::make_unique<Program>(s.keys, &s.keys);
        const MarketTable start = sampleTable();
        dir().write("pbond.dat", marketFileImage(start));
        MarketTable expected = start;
        c.expect(expected);

        run(c.keys);
        EXPECT_TRUE(sameData(table(), expected));
        EXPECT_EQ(dir().read("pbond.dat"), marketFileImage(expected));
        EXPECT_FALSE(s.con().stopping);
    }
}

TEST_F(EditorTest, RedrawShowsTheTypedCell)
{
    run("281.5\r\x1b");
    // Waits: command, row, the prompt's keys "1.5" and Enter, then the redraw.
    const std::string line = rowAtWait(s.keys.waits() - 1, 15);
    EXPECT_EQ(line.substr(0, 22), "TORONTO STOCK EXCHANGE");
    EXPECT_EQ(line.substr(41, 19), "            1.50000");
    EXPECT_EQ(rowAtWait(1, 19), padded("Enter Row to change 1-8    "));
}

TEST_F(EditorTest, CapitalsOnlyRedraw)
{
    run("MDYRHL\x1b");
    EXPECT_EQ(s.keys.waits(), 7u); // one wait per redraw: no prompt, no import
    EXPECT_FALSE(s.anyScreenShows("Reading Holt Files"));
}

TEST_F(EditorTest, StopNeverSaves)
{
    for (const char* keys : {"", "2", "25", "251.", "m1", "y"}) {
        SCOPED_TRACE(keys);
        s.keys = ScriptFrontEnd();
        s.program = std::make_unique<Program>(s.keys, &s.keys);
        table().asOfMonth = 3;
        run(keys);
        EXPECT_TRUE(s.con().stopping);
        EXPECT_EQ(table().asOfMonth, 3);
        EXPECT_EQ(table().oneMonthBackColumn[5], Decimal{});
        EXPECT_TRUE(dir().names().empty());
    }
}

TEST_F(EditorTest, FileYearWinsOverMemoryAndMissingFileKeepsIt)
{
    table().asOfYear = 2001; // as the calculator leaves it
    run("\x1b");
    EXPECT_EQ(rowAtWait(0, 6), padded("year    2001"));
    EXPECT_EQ(dir().read("pbond.dat").substr(4, 2), std::string("\xD1\x07", 2));

    MarketTable inFile = sampleTable();
    dir().write("pbond.dat", marketFileImage(inFile));
    table().asOfYear = 2001;
    run("\x1b");
    EXPECT_EQ(table().asOfYear, 1994);
    EXPECT_EQ(rowAtWait(1, 6), padded("year    1994"));
}

// A save that fails says so on row 16 and waits for a key; the table keeps
// the edit, and the next run shows it instead of reading the file again, even
// a file that has changed since. A save that works ends that: the run after
// it reads the file.
TEST_F(EditorTest, FailedSaveSaysWhyAndKeepsTheEditUntilASaveWorks)
{
    const std::string old = readOnlySample();
    run("d15\r\x1b ");
    // Waits: command, "1", "5", Enter, the redraw's command, the message.
    ASSERT_EQ(s.keys.waits(), 6u);
    EXPECT_EQ(rowAtWait(5, 16), padded("pbond.dat not saved: permission denied - edits kept, press a key"));
    for (int r = 0; r < 25; ++r) {
        if (r != 16) {
            EXPECT_EQ(rowAtWait(5, r), rowAtWait(4, r)) << "only the message row changes, row " << r;
        }
    }
    EXPECT_EQ(attributeRow(s.pc(), 16), std::string(80, '\x1f'));
    EXPECT_TRUE(s.pc().cursorHidden());
    EXPECT_TRUE(s.p().editor.unsavedChanges);
    expectEditOnlyInMemory(old);

    ASSERT_EQ(0, chmod("pbond.dat", 0644));
    MarketTable changed = sampleTable();
    changed.asOfDay = 20;
    dir().write("pbond.dat", marketFileImage(changed));
    run("\x1b");
    EXPECT_EQ(rowAtWait(6, 4), padded("day       15"));
    EXPECT_FALSE(s.p().editor.unsavedChanges);
    EXPECT_EQ(s.keys.waits(), 7u) << "no message after a save that works";
    MarketTable saved = sampleTable();
    saved.asOfDay = 15;
    EXPECT_EQ(dir().read("pbond.dat"), marketFileImage(saved));

    dir().write("pbond.dat", marketFileImage(changed));
    run("\x1b");
    EXPECT_EQ(rowAtWait(7, 4), padded("day       20"));
}

// No key will come while the message waits: the run ends there, the edit
// only in memory and the old file whole.
TEST_F(EditorTest, StopAtTheSaveMessageEndsTheRun)
{
    const std::string old = readOnlySample();
    run("d15\r\x1b");
    EXPECT_TRUE(s.con().stopping);
    EXPECT_EQ(s.keys.waits(), 6u);
    EXPECT_TRUE(s.anyScreenShows("pbond.dat not saved: permission denied"));
    expectEditOnlyInMemory(old);
}

TEST_F(EditorTest, ShowMarketTableOnRowsThreeToEleven)
{
    dir().write("pbond.dat", marketFileImage(sampleTable()));
    run("\x1b");
    const std::string header = rowAtWait(0, 7);
    const std::string toronto = rowAtWait(0, 15);
    clearScreen(s.con());
    showMarketTable(s.con(), table());
    EXPECT_EQ(s.row(2), padded(""));
    EXPECT_EQ(s.row(3), header);
    EXPECT_EQ(s.row(11), toronto);
    EXPECT_EQ(s.row(12), padded(""));
    EXPECT_EQ(s.con().printRow, 12);
    EXPECT_EQ(s.con().printColumn, 0);
}

} // namespace
