/*
 * Drives the bond calculator with scripted keys and compares whole text screens with the rows it
 * should show. The fixture types the keys, sets the colours and runs the calculator until Esc or
 * the end of the script. The front end keeps a copy of the screen at each wait for a key, and the
 * checks pick those copies by index: wait 0 is the screen on entry, wait 1 the one after the first
 * key. Expected screens are built from one table of input rows, which a test copies and alters.
 */
#include "calculator/bond_calculator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/main_menu.h"
#include "support/program_fixture.h"
#include "support/scratch_directory.h"

namespace {

// Rows are compared at their full width of 80, so leftovers to the right of a text fail a test
// too. A longer text would be cut.
std::string padded(std::string text)
{
    text.resize(80, ' ');
    return text;
}

// The calculator entered from the menu, which leaves white on blue set.
struct Calculator : ScriptedProgram {
    // Nothing here clears the program or the copied screens, so a test that runs twice finds the
    // later screens with negative indexes.
    void run(std::string_view typed)
    {
        keys.type(typed);
        setColour(con(), 15, 1);
        runBondCalculator(con(), p().calculator);
    }
    // Counted from the end when negative: -1 is the screen the run ended on.
    std::vector<std::string> rowsAtWait(std::ptrdiff_t wait, int from, int to) const
    {
        // With 3 waits, -1 becomes 2 and -3 becomes 0; at() below throws for an index that is
        // still outside the list.
        if (wait < 0) {
            wait += static_cast<std::ptrdiff_t>(keys.screensAtWaits.size());
        }
        std::vector<std::string> rows;
        const std::string& screen = keys.screensAtWaits.at(static_cast<std::size_t>(wait));
        // A copied screen is one string with 81 characters to a row, 80 cells and one between
        // rows, so row 2 starts at character 162.
        for (int r = from; r <= to; ++r) {
            rows.push_back(screen.substr(static_cast<std::size_t>(r) * 81, 80));
        }
        return rows;
    }
};

const std::vector<std::string> inputRowsOnEntry = {
    padded("1) Maturity Month        8"), padded("2) Maturity Day         15"), padded("3) Maturity Year      2014"),
    padded("4) Coupon Yield       8.13"), padded("5) Today's Month        10"), padded("6) Today's Day          21"),
    padded("7) Today's Year       1994"), padded("8) Yield             10.75"),
};

// Items go from row 2 down, eight of them ending in row 9. Rows that are not filled stay blank, so
// a comparison also shows that nothing else was written.
std::vector<std::string> inputScreen(std::vector<std::string> items = inputRowsOnEntry)
{
    std::vector<std::string> rows(25, padded(""));
    for (std::size_t i = 0; i < items.size(); ++i) {
        rows[2 + i] = items[i];
    }
    rows[11] = padded("Enter Number 1-8 to Change");
    rows[12] = padded("(c)alculate");
    return rows;
}

TEST(BondCalculatorScreen, InputScreenOnEntry)
{
    Calculator calc;
    calc.run("");
    EXPECT_EQ(calc.rowsAtWait(0, 0, 24), inputScreen());
    for (int r = 0; r < 25; ++r) {
        EXPECT_EQ(attributeRow(calc.pc(), r), std::string(80, '\x1f')) << r;
    }
    EXPECT_EQ(calc.pc().cursorRow, 13);
    EXPECT_EQ(calc.pc().cursorColumn, 0);
    EXPECT_EQ(calc.p().calculator.todayYear, 1994);
}

// From 15 August 1994 to 21 October is 67 days and on to 15 February 1995 another 117, together
// 184. The price without accrued interest is 80.14424 - 1.48014 = 78.66410. Parts are rounded:
// 0.14424 x 32 = 4.6 shows as 5, and 0.219 x 16 = 3.5 as 4.
TEST(BondCalculatorScreen, ResultBlockForTheValuesOnEntry)
{
    Calculator calc;
    calc.run("c");
    const std::vector<std::string> expected = {
        padded("The number of days from last       :      67"),
        padded("The number of days to next payment :     117"),
        padded("Days in this coupon period         :     184"),
        padded("Accrued                            :    1.48"),
        padded("Number of payments remaining       :      40"),
        padded(""),
        padded("** Conventional Bond **                 32nds            Decimal"),
        padded("Invoice Price w/Accruded           :    80.5            80.14424"),
        padded("Invoice Price wo/Accruded          :    78.21           78.66410"),
        padded(""),
        padded("** Zero Bond **                         16ths            Decimal"),
        padded("Invoice Price                      :    13.4            13.21900"),
    };
    EXPECT_EQ(calc.rowsAtWait(1, 11, 22), expected);
    EXPECT_EQ(calc.rowsAtWait(1, 2, 9), inputRowsOnEntry);
    EXPECT_EQ(calc.rowsAtWait(1, 23, 24), std::vector<std::string>(2, padded("")));
    EXPECT_EQ(calc.pc().cursorRow, 26); // hidden while the block shows
    for (int r = 11; r <= 22; ++r) {
        EXPECT_EQ(attributeRow(calc.pc(), r), std::string(80, '\x1f')) << r;
    }
}

TEST(BondCalculatorScreen, TypedValuesLineUpUnderTheWholeNumbers)
{
    Calculator calc;
    // Each entry is a number key, the value and Return: 4 takes 7.5, 8 takes 100, 1 takes -3 and 7
    // takes 5. The prompt accepts a month of -3; the range message comes only with c.
    calc.run("47.5\r8100\r1-3\r75\r");
    std::vector<std::string> items = inputRowsOnEntry;
    items[0] = padded("1) Maturity Month       -3");
    items[3] = padded("4) Coupon Yield       7.50");
    items[6] = padded("7) Today's Year          5");
    items[7] = padded("8) Yield             100.00"); // one column further right
    EXPECT_EQ(calc.rowsAtWait(-1, 0, 24), inputScreen(items));
    EXPECT_EQ(calc.p().calculator.todayYear, 5);
}

TEST(BondCalculatorScreen, PromptsAtRowThirteen)
{
    Calculator calc;
    calc.run("3");
    EXPECT_EQ(calc.rowsAtWait(1, 13, 13), std::vector<std::string>{padded("?")});
    EXPECT_EQ(calc.p().calculator.maturityYear, 2014); // a stop inside the prompt changes nothing
}

TEST(BondCalculatorScreen, EveryVisitStartsFromTheValuesOnEntry)
{
    Calculator calc;
    // Changes all eight entries and leaves with Esc; the state keeps the new values after the
    // visit. The second visit gets no keys, so its first screen must already show the reset
    // values.
    calc.run("11\r23\r32000\r41\r51\r64\r71995\r82\r\x1b");
    EXPECT_EQ(calc.p().calculator.todayYear, 1995);
    EXPECT_EQ(calc.p().calculator.marketYield, fromStored(200000));
    calc.run("");
    EXPECT_EQ(calc.rowsAtWait(-1, 0, 24), inputScreen());
    EXPECT_EQ(calc.p().calculator.todayYear, 1994);
    const CalculatorState& in = calc.p().calculator;
    EXPECT_EQ(in.maturityMonth, 8);
    EXPECT_EQ(in.maturityDay, 15);
    EXPECT_EQ(in.maturityYear, 2014);
    EXPECT_EQ(in.couponYield, fromStored(813000));
    EXPECT_EQ(in.todayMonth, 10);
    EXPECT_EQ(in.todayDay, 21);
    EXPECT_EQ(in.marketYield, fromStored(1075000));
}

TEST(BondCalculatorScreen, NotYetUntilTheNextKey)
{
    Calculator calc;
    // Wait 1 shows the message and wait 2 the screen after the 1 has ended it. A 1 taken as a
    // command would put the ? prompt in row 13.
    calc.run("t1");
    std::vector<std::string> shown = inputScreen();
    shown[13] = padded("Not Yet");
    EXPECT_EQ(calc.rowsAtWait(1, 0, 24), shown);
    // The key that ends the display is not a command: no prompt follows.
    EXPECT_EQ(calc.rowsAtWait(2, 0, 24), inputScreen());
    EXPECT_EQ(calc.keys.waits(), 3u);
}

TEST(BondCalculatorScreen, OtherKeysOnlyRedraw)
{
    Calculator calc;
    // Capitals are not commands, and 0 and 9 lie just outside 1-8. Six keys and the wait that ends
    // the script make seven waits.
    calc.keys.type("TC09x").press(72);
    calc.run("");
    for (std::ptrdiff_t wait = 0; wait < static_cast<std::ptrdiff_t>(calc.keys.waits()); ++wait) {
        EXPECT_EQ(calc.rowsAtWait(wait, 0, 24), inputScreen()) << wait;
    }
    EXPECT_EQ(calc.keys.waits(), 7u);
}

TEST(BondCalculatorScreen, InputsItCannotPriceGiveOneMessageThenTheInputScreen)
{
    struct Case {
        const char* keys;
        const char* message;
    };
    const Case cases[] = {
        {"113\r", "1) Maturity Month must be from 1 to 12"},
        {"20\r", "2) Maturity Day must be from 1 to 31"},
        {"50\r", "5) Today's Month must be from 1 to 12"},
        {"632\r", "6) Today's Day must be from 1 to 31"},
        {"31990\r", "Maturity date (1-3) is before the next coupon date"},
        {"31994\r", "Maturity date (1-3) is before the next coupon date"},
        {"32100\r", "Maturity date (1-3) is too far ahead to count its days"},
        {"8500\r", "8) Yield is outside the range the calculation can carry"},
        {"8-300\r", "8) Yield is outside the range the calculation can carry"},
        {"4999999999999\r", "4) Coupon Yield is too large for the calculation"},
        {"4-20\r", "Price outside 0 to 32767: check 4) Coupon Yield and 8) Yield"},
    };
    for (const Case& c : cases) {
        Calculator calc;
        // The c calculates and the space ends the message, so the message is at index -2 and the
        // input screen at -1. The case "20\r" is entry 2 with the value 0.
        calc.run(std::string(c.keys) + "c ");
        SCOPED_TRACE(c.keys);
        const std::vector<std::string> rows = calc.rowsAtWait(-2, 0, 24);
        EXPECT_EQ(rows[11], padded(c.message));
        EXPECT_EQ(rows[12], padded(""));
        for (int r = 13; r < 25; ++r) {
            EXPECT_EQ(rows[static_cast<std::size_t>(r)], padded("")) << r;
        }
        EXPECT_EQ(calc.rowsAtWait(-1, 11, 12),
                  (std::vector<std::string>{padded("Enter Number 1-8 to Change"), padded("(c)alculate")}));
        // One wait for each key of the case, then c, the space and the end of the script: "113\r"
        // has four keys and gives seven waits. A second message would take one more.
        EXPECT_EQ(calc.keys.waits(), std::string(c.keys).size() + 3);
    }
}

// The year the editor gave the table stays through a visit to entry 6 that
// changes its own today's year: entry 1 shows it, and Esc in the editor
// saves it.
TEST(BondCalculatorScreen, AVisitLeavesTheMarketTableAlone)
{
    InScratchDirectory here;
    ScriptedProgram s;
    // Editor: 21 March 2024, saved; entry 6: today's year 1995; entry 1.
    s.keys.type("2d21\rm3\ry2024\r\x1b"
                "671995\r\x1b"
                "1 ");
    startUp(s.p());
    EXPECT_EQ(s.p().table.asOfYear, 2024);
    EXPECT_EQ(s.p().calculator.todayYear, 1995);
    bool shown = false;
    for (const std::string& screen : s.keys.screensAtWaits) {
        shown = shown || screen.find("21-March-2024") != std::string::npos;
        EXPECT_EQ(screen.find("March-1995"), std::string::npos);
    }
    EXPECT_TRUE(shown);
    // The year is in bytes 4 and 5, low byte first: 0xE8 + 0x07 x 256 = 232 + 1792 = 2024.
    EXPECT_EQ(here.dir.read("pbond.dat").substr(4, 2), std::string("\xE8\x07", 2));
}

} // namespace
