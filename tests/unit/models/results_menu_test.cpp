// The whole results screen of menu entry 1, table included.

#include <gtest/gtest.h>

#include <string>

#include "models/worked_example.h"
#include "shell/main_menu.h"
#include "support/program_fixture.h"

namespace {

// Also cuts a text longer than width, so a row comes out at exactly that length.
std::string pad(std::string text, std::size_t width = 80)
{
    text.resize(width, ' ');
    return text;
}

// Right-aligns a figure in 19 columns. It must be no longer than that, because the unsigned
// subtraction would wrap.
std::string field(const std::string& figure)
{
    return std::string(19 - figure.size(), ' ') + figure;
}

TEST(ResultsMenuScreen, WorkedExampleWholeScreen)
{
    ScriptedProgram s;
    fillWorkedExample(s.p().table);
    // Only the month is stepped for the labels, so 31 January predicts 31 February: the day is not
    // fitted to the month.
    s.p().table.asOfDay = 31;
    s.p().table.asOfMonth = 1;
    s.p().table.asOfYear = 1994;
    s.p().shell.tableRetrieved = 1;
    s.keys.type("1"); // the script ends at the results screen's wait
    startUp(s.p());

    // The first wait is the menu, which takes the 1, and the second is the results screen. The
    // test ends here if the second was never reached, because it is indexed below.
    ASSERT_EQ(s.keys.screensAtWaits.size(), 2u);
    const char* seriesRows[8][4] = {
        {"30 YEAR T-BOND YIELD", "7.14000", "6.97000", "6.70000"},
        {"3 MONTH T_BILL RATE", "5.29000", "5.08000", "0.00000"},
        {"S&P 500 STOCK INDEX", "462.69000", "453.69000", "0.00000"},
        {"PRIME RATE", "7.75000", "0.00000", "0.00000"},
        {"JAPANESE YEN (PER $)", "104.62000", "101.86000", "0.00000"},
        {"CANADIAN DOLLAR(PER $)", "1.35850", "1.37410", "0.00000"},
        {"TOYKO NIKKEI INDEX", "20150.35000", "19880.10000", "0.00000"},
        {"TORONTO STOCK EXCHANGE", "4210.50000", "4150.75000", "0.00000"},
    };
    const std::string predict = "Predict    31-February-1994";
    const std::string present = "Present    31-January-1994";
    const std::string bonds = "Holding Bonds 1-Month (Yield)(Return) ";
    const std::string bills = "Holding Bills 1-Month (Yield)(Return) ";

    // Rows 0, 2, 12, 18 and 24 are never set and become 80 blanks when the screen is joined.
    std::string expected[25];
    expected[1] = pad(std::string(25, ' ') + "Treasury Bond Model Results");
    // The headings end in the same columns as the figures below them: 31 + 10 = 22 + 19 = 41, then
    // 60 and 79.
    expected[3] = pad(pad("Title", 31) + pad("   Present", 19) + pad("  -1 Month", 19) + " -2 Months");
    for (int i = 0; i < 8; ++i) {
        expected[4 + i] = pad(pad(seriesRows[i][0], 22) + field(seriesRows[i][1]) + field(seriesRows[i][2]) +
                              field(seriesRows[i][3]));
    }
    expected[13] = pad("MODEL #1");
    expected[14] = pad(pad(predict, 50) + "7.14");
    expected[15] = pad(pad(present, 50) + "7.14");
    expected[16] = pad(bonds + field("6.79200") + field("0.56600"));
    expected[17] = pad(bills + field("5.29000") + field("0.44083"));
    expected[19] = pad("MODEL #2");
    // The forecast 7.17495 is shown to two places here, as 7.14214 is for the first model.
    expected[20] = pad(pad(predict, 50) + "7.17");
    expected[21] = pad(pad(present, 50) + "7.14");
    expected[22] = pad(bonds + field("1.27200") + field("0.10600"));
    expected[23] = pad(bills + field("5.29000") + field("0.44083"));

    std::string screen;
    for (int r = 0; r < 25; ++r) {
        screen += pad(expected[r]) + (r < 24 ? "\n" : "");
    }
    EXPECT_EQ(s.keys.screensAtWaits[1], screen);
    for (int r = 0; r < 25; ++r) {
        // 0x1f is colour 15 on background 1, since 1 * 16 + 15 = 31.
        EXPECT_EQ(attributeRow(s.pc(), r), std::string(80, '\x1f')) << "row " << r;
    }
    // Stepping the month for the labels leaves the table's own date as it was.
    EXPECT_EQ(s.p().table.asOfMonth, 1);
    EXPECT_EQ(s.p().table.asOfYear, 1994);
}

} // namespace
