// Dates in text: each layout's shape, and the calendar's own rules said the
// same way for all of them.

#include "common/date_text.h"

#include <span>

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* text;
    const char* problem; // empty for a date
};

// Both outcomes go through the same expectations: an empty problem demands ok() and an empty
// message from dateProblem, any other demands a failed reading and exactly that message. The shape
// has to suit the reader, because it becomes the end of the message: "month YYYY-MM" with the text
// 2024 gives "2024" is not a month YYYY-MM.
void expectReadings(DateReading (*read)(std::string_view), std::string_view shape, std::span<const Case> cases)
{
    for (const Case& c : cases) {
        const DateReading reading = read(c.text);
        EXPECT_EQ(reading.ok(), *c.problem == '\0') << c.text;
        EXPECT_EQ(dateProblem(reading, c.text, shape), c.problem) << c.text;
    }
}

TEST(DateText, YearMonthDayTakesAnyWidthAndNamesWhatIsWrong)
{
    // A day of 99999999999 is too big for 32 bits, yet it must be reported as past January's end
    // and not wrap round into a valid day. Day 0 gets the range message instead, since no month's
    // length explains it.
    const Case cases[] = {
        {"2000-2-29", ""},
        {"1996-02-29", ""},
        {"9999-12-31", ""},
        {"1-1-1", ""},
        {"1900-2-29", "February 1900 has 28 days"},
        {"2024-02-30", "February 2024 has 29 days"},
        {"2014-4-31", "April 2014 has 30 days"},
        {"2014-0-1", "month must be from 1 to 12"},
        {"10000-1-1", "year must be from 1 to 9999"},
        {"2014-1-0", "day must be from 1 to 31"},
        {"2014-1-99999999999", "January 2014 has 31 days"},
        {"-2014-1-1", "\"-2014-1-1\" is not a date Y-M-D"},
        {"2014/1/1", "\"2014/1/1\" is not a date Y-M-D"},
        {"2014-1-1-", "\"2014-1-1-\" is not a date Y-M-D"},
        {"2014--1", "\"2014--1\" is not a date Y-M-D"},
        {"2014-8", "\"2014-8\" is not a date Y-M-D"},
        {"", "\"\" is not a date Y-M-D"},
    };
    expectReadings(readYearMonthDay, "date Y-M-D", cases);
    EXPECT_EQ(readYearMonthDay("2014-08-15").date, (CivilDate{2014, 8, 15}));
    EXPECT_EQ(readYearMonthDay("2024-3-1").date, readYearMonthDay("2024-03-01").date);
}

TEST(DateText, MonthsOfAYear)
{
    const Case cases[] = {
        {"2024-03", ""},
        {"2024-3", ""},
        {"2024-13", "month must be from 1 to 12"},
        {"0-1", "year must be from 1 to 9999"},
        {"2024-03-01", "\"2024-03-01\" is not a month YYYY-MM"},
        {"2024", "\"2024\" is not a month YYYY-MM"},
    };
    expectReadings(readYearMonth, "month YYYY-MM", cases);
    // A month has no day of its own, so its date is the first.
    EXPECT_EQ(readYearMonth("2024-3").date, (CivilDate{2024, 3, 1}));
}

} // namespace
