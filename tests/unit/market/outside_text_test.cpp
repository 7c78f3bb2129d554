// Whole numbers and calendar dates from outside text: the shapes, the ranges
// and the calendar's own rules.

#include "market/outside_text.h"

#include <gtest/gtest.h>

namespace {

// A text of the wrong shape and a number outside the limits get different messages. The limits
// here are those of a signed 16-bit number, and the long row of nines must still count as out of
// range although a 64-bit long could not hold it.
TEST(OutsideText, WholeNumbersTellAShapeFromARange)
{
    const struct {
        const char* text;
        bool ok;
        long value;
        const char* problem;
    } cases[] = {
        {"-32768", true, -32768, ""},
        {"32767", true, 32767, ""},
        {"007", true, 7, ""},
        {"-0", true, 0, ""},
        {"32768", false, 0, "\"32768\" is out of range (-32768 to 32767)"},
        {"-99999999999999999999999", false, 0, "\"-99999999999999999999999\" is out of range (-32768 to 32767)"},
        {"+5", false, 0, "\"+5\" is not a whole number"},
        {"", false, 0, "\"\" is not a whole number"},
        {"-", false, 0, "\"-\" is not a whole number"},
        {" 5", false, 0, "\" 5\" is not a whole number"},
    };
    for (const auto& c : cases) {
        long value = 0;
        std::string problem;
        EXPECT_EQ(readWholeNumber(c.text, -32768, 32767, value, problem), c.ok) << c.text;
        // After a refusal the value is not compared, so those rows simply carry 0.
        EXPECT_EQ(c.ok ? value : 0, c.value) << c.text;
        EXPECT_EQ(problem, c.problem) << c.text;
    }
}

// 2000 is a leap year because 400 divides it; 1900 is not, as it divides by 100 but not by 400. A
// day of 0 gets the general 1 to 31 message, while a day that is too large gets the length of its
// month, even when it is far past 31.
TEST(OutsideText, DatesOfTheCalendarOnly)
{
    const struct {
        const char* text;
        const char* problem;
    } cases[] = {
        {"2000-2-29", ""},
        {"1996-02-29", ""},
        {"9999-12-31", ""},
        {"1-1-1", ""},
        {"1900-2-29", "February 1900 has 28 days"},
        {"2014-4-31", "April 2014 has 30 days"},
        {"2014-0-1", "month must be from 1 to 12"},
        {"10000-1-1", "year must be from 1 to 9999"},
        {"2014-1-0", "day must be from 1 to 31"},
        {"2014-1-99999999999", "January 2014 has 31 days"},
        {"-2014-1-1", "\"-2014-1-1\" is not a date Y-M-D"},
        {"2014/1/1", "\"2014/1/1\" is not a date Y-M-D"},
        {"2014-1-1-", "\"2014-1-1-\" is not a date Y-M-D"},
        {"2014--1", "\"2014--1\" is not a date Y-M-D"},
    };
    for (const auto& c : cases) {
        YearMonthDay date;
        std::string problem;
        // An empty message in the row marks a date that must be accepted.
        EXPECT_EQ(readDate(c.text, date, problem), *c.problem == '\0') << c.text;
        EXPECT_EQ(problem, c.problem) << c.text;
    }
    YearMonthDay date;
    std::string problem;
    // The 08 must be read as decimal 8; read as octal it would be no number at all.
    ASSERT_TRUE(readDate("2014-08-15", date, problem));
    EXPECT_EQ(date.year, 2014);
    EXPECT_EQ(date.month, 8);
    EXPECT_EQ(date.day, 15);
}

} // namespace
