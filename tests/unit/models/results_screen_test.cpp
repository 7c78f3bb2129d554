/*
 * Shows the model results on a scripted program's screen and compares whole rows, their colours
 * and the date left in the table. The helpers build expected rows of 80 characters, and the
 * fixture's show() puts the console in its starting state before it draws. Both models carry the
 * same date labels, model 1 on rows 14 and 15 and model 2 on rows 20 and 21. Showing the results
 * can change the table's month and year, so the tests read the date back afterwards.
 */
#include "models/results_screen.h"

#include <gtest/gtest.h>

#include <string>

#include "models/date_label.h"
#include "models/worked_example.h"
#include "support/program_fixture.h"

namespace {

std::string pad(std::string text)
{
    // A text longer than 80 would be cut here without a word, so expected rows must fit.
    text.resize(80, ' ');
    return text;
}

std::string blanks(int n)
{
    // The count must not be negative: converted to an unsigned size it would be enormous and the
    // string would throw.
    return std::string(static_cast<std::size_t>(n), ' ');
}

// The label text followed by the two-place figure at column 50.
std::string labelRow(const std::string& lead, const std::string& figure)
{
    std::string row = lead;
    row.resize(50, ' ');
    return pad(row + figure);
}

// The title takes 38 columns and each figure is set to the right in 19, so the figures end at
// columns 56 and 75, counted from 0. "6.79200" gets 12 blanks before it.
std::string holdingRow(const char* title, const char* yield, const char* oneMonth)
{
    const auto field = [](const char* figure) {
        return blanks(19 - static_cast<int>(std::string(figure).size())) + figure;
    };
    return pad(std::string(title) + field(yield) + field(oneMonth));
}

const char* bonds = "Holding Bonds 1-Month (Yield)(Return) ";
const char* bills = "Holding Bills 1-Month (Yield)(Return) ";

class ResultsScreenTest : public ::testing::Test {
protected:
    ScriptedProgram s;

    void setDate(std::int16_t day, std::int16_t month, std::int16_t year)
    {
        s.p().table.asOfDay = day;
        s.p().table.asOfMonth = month;
        s.p().table.asOfYear = year;
    }
    // As the menu leaves things: white on blue, a cleared screen, the print
    // position at row 12 after the table.
    void show()
    {
        setColour(s.con(), 15, 1);
        clearScreen(s.con());
        placeCursor(s.con(), 12, 0);
        showModelResults(s.con(), s.p().table);
    }
};

TEST_F(ResultsScreenTest, WorkedExampleRows12To23)
{
    fillWorkedExample(s.p().table);
    // The day is not fitted to the next month, so 31 January is expected to predict for
    // 31-February.
    setDate(31, 1, 1994);
    show();

    const std::string expected[] = {
        pad(""),
        pad("MODEL #1"),
        labelRow("Predict" + blanks(4) + "31-February-1994", "7.14"),
        labelRow("Present" + blanks(4) + "31-January-1994", "7.14"),
        holdingRow(bonds, "6.79200", "0.56600"),
        holdingRow(bills, "5.29000", "0.44083"),
        pad(""),
        pad("MODEL #2"),
        labelRow("Predict" + blanks(4) + "31-February-1994", "7.17"),
        labelRow("Present" + blanks(4) + "31-January-1994", "7.14"),
        holdingRow(bonds, "1.27200", "0.10600"),
        holdingRow(bills, "5.29000", "0.44083"),
        pad(""),
    };
    for (int r = 12; r <= 24; ++r) {
        EXPECT_EQ(s.row(r), expected[r - 12]) << "row " << r;
        // White, 15, on blue, 1, is the attribute byte 1 * 16 + 15 = 0x1f.
        EXPECT_EQ(attributeRow(s.pc(), r), std::string(80, '\x1f')) << "row " << r;
    }
    EXPECT_EQ(s.con().printRow, 24);
    EXPECT_EQ(s.con().printColumn, 0);
    EXPECT_EQ(s.p().table.asOfMonth, 1);
    EXPECT_EQ(s.p().table.asOfYear, 1994);
}

// A month out of range is not counted through the calendar. For -5 in 1994 the prediction is
// December 1993, where counting on would give August 1993, and the present month is the one before
// it, November. The table afterwards holds the month and year of the present label.
struct MonthCase {
    std::int16_t month;
    const char* predict; // the label after "Predict", on rows 14 and 20
    const char* present; // after "Present", on rows 15 and 21
    std::int16_t monthAfter, yearAfter;
};

// "month 12", and as a test's name "month12" or "monthMinus5".
void PrintTo(const MonthCase& c, std::ostream* os)
{
    *os << "month " << c.month;
}
// GoogleTest takes letters, digits and underscores in a case's name, so a minus sign has to be
// spelled out.
std::string signedName(const char* what, int value)
{
    return std::string(what) + (value < 0 ? "Minus" : "") + std::to_string(value < 0 ? -value : value);
}

// The base is already a test, so the parameter comes in through the interface; TestWithParam would
// bring a second test base.
class ResultsScreenMonthTest : public ResultsScreenTest, public ::testing::WithParamInterface<MonthCase> {};

TEST_P(ResultsScreenMonthTest, LabelsAndTheTableDateAfterwards)
{
    const MonthCase& c = GetParam();
    fillWorkedExample(s.p().table);
    setDate(15, c.month, 1994);
    show();
    for (int r : {14, 20}) {
        // The first 50 columns hold the label alone, as the figure starts at column 50.
        EXPECT_EQ(s.text(r, 0, 50), pad("Predict" + blanks(4) + c.predict).substr(0, 50)) << "row " << r;
        EXPECT_EQ(s.text(r + 1, 0, 50), pad("Present" + blanks(4) + c.present).substr(0, 50)) << "row " << r + 1;
    }
    EXPECT_EQ(s.p().table.asOfDay, 15);
    EXPECT_EQ(s.p().table.asOfMonth, c.monthAfter);
    EXPECT_EQ(s.p().table.asOfYear, c.yearAfter);
}

INSTANTIATE_TEST_SUITE_P(Months, ResultsScreenMonthTest,
                         ::testing::Values(MonthCase{12, "15-January-1995", "15-December-1994", 12, 1994},
                                           MonthCase{13, "15-January-1995", "15-December-1994", 12, 1994},
                                           MonthCase{0, "15-January-1994", "15-December-1993", 12, 1993},
                                           MonthCase{-5, "15-December-1993", "15-November-1993", 11, 1993},
                                           MonthCase{6, "15-July-1994", "15-June-1994", 6, 1994}),
                         [](const auto& param) { return signedName("month", param.param.month); });

// The day is set to the right in six characters, so 5 has five blanks before it and -12 has three.
// The year is set in six as well before it is shortened: 94 shows as "  94", while 12345 loses its
// first digit and shows as "2345".
struct LabelCase {
    std::int16_t day, month, year;
    const char* label;
};

void PrintTo(const LabelCase& c, std::ostream* os)
{
    *os << c.day << "/" << c.month << "/" << c.year;
}

class DateLabelTest : public ::testing::TestWithParam<LabelCase> {};

TEST_P(DateLabelTest, Text)
{
    const LabelCase& c = GetParam();
    EXPECT_EQ(formatDateLabel(c.day, c.month, c.year), c.label);
}

// Only the last four characters of the year's six are shown.
INSTANTIATE_TEST_SUITE_P(
    Labels, DateLabelTest,
    ::testing::Values(LabelCase{31, 2, 1994, "    31-February-1994"}, LabelCase{5, 3, 94, "     5-March-  94"},
                      LabelCase{5, 3, 12345, "     5-March-2345"}, LabelCase{5, 3, -7, "     5-March-  -7"},
                      LabelCase{1, 4, 1994, "     1-April-1994"}, LabelCase{0, 4, 1994, "     0-April-1994"},
                      LabelCase{-12, 4, 1994, "   -12-April-1994"}),
    [](const auto& param) {
        // Day, month and year go into the name together because names must differ, and several
        // cases share a day and month.
        return signedName("day", param.param.day) + "_" + signedName("month", param.param.month) + "_" +
               signedName("year", param.param.year);
    });

// Month 0 of year 0 predicts January of year 0, and the present month falls back to December of
// year -1. The date kept in the table steps back with it, though the day stays 0.
TEST_F(ResultsScreenTest, NeverFilledTableShowsZerosAndStepsTheDate)
{
    show();
    for (int r : {14, 20}) {
        EXPECT_EQ(s.row(r), labelRow("Predict" + blanks(5) + "0-January-" + blanks(3) + "0", "0.00"));
        EXPECT_EQ(s.row(r + 1), labelRow("Present" + blanks(5) + "0-December-" + blanks(2) + "-1", "0.00"));
        EXPECT_EQ(s.row(r + 2), holdingRow(bonds, "0.00000", "0.00000"));
        EXPECT_EQ(s.row(r + 3), holdingRow(bills, "0.00000", "0.00000"));
    }
    EXPECT_EQ(s.p().table.asOfDay, 0);
    EXPECT_EQ(s.p().table.asOfMonth, 12);
    EXPECT_EQ(s.p().table.asOfYear, -1);
}

} // namespace
