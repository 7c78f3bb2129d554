// The calendar and the month-advance every date of the program goes through.

#include "common/civil_date.h"

#include <gtest/gtest.h>

#include "common/date_text.h"

namespace {

// Going forward and back need not return to the start: August 31 plus six months is February 28,
// and six months back from there is August 28.
TEST(CivilDate, MonthsAwayKeepTheDayOrTakeTheMonthsLast)
{
    struct Case {
        CivilDate from;
        int months;
        CivilDate to;
    };
    const Case cases[] = {
        {{2024, 3, 31}, -1, {2024, 2, 29}},
        {{2023, 3, 31}, -1, {2023, 2, 28}},
        {{2024, 3, 31}, -2, {2024, 1, 31}},
        {{2024, 1, 15}, -1, {2023, 12, 15}},
        {{2024, 12, 31}, 1, {2025, 1, 31}},
        {{2024, 5, 31}, 1, {2024, 6, 30}},
        {{2014, 8, 31}, 6, {2015, 2, 28}},
        {{2015, 2, 28}, -6, {2014, 8, 28}},
        {{1, 3, 15}, -6, {0, 9, 15}},
        // The calculator's years are 16-bit and wrap, as its day count does.
        {{32767, 8, 15}, 6, {-32768, 2, 15}},
        {{-32768, 2, 15}, -6, {32767, 8, 15}},
    };
    for (const Case& c : cases) {
        // The failure text names the starting date and the step, since the cases share this one
        // line.
        EXPECT_EQ(monthsAway(c.from, c.months), c.to) << isoDateText(c.from).view() << " " << c.months;
    }
}

// The expected leap years come from the written-out rule, checked for all 65536 years.
TEST(CivilDate, TheCalendarIsGregorianOverEverySixteenBitYear)
{
    for (std::int32_t year = -32768; year <= 32767; ++year) {
        const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
        ASSERT_EQ(isLeapYear(year), leap) << year;
        ASSERT_EQ(daysInMonth(2, year), leap ? 29 : 28) << year;
    }
    // A month outside 1 to 12 has no days.
    EXPECT_EQ(daysInMonth(0, 2024), 0);
    EXPECT_EQ(daysInMonth(13, 2024), 0);
    EXPECT_EQ(dayNumberOf({1970, 1, 1}), 0);
    // 2000 divides by 400, so February 29 lies between these dates and they are two days apart.
    EXPECT_EQ(dayNumberOf({2000, 3, 1}) - dayNumberOf({2000, 2, 28}), 2);
    EXPECT_EQ(dateOfDayNumber(dayNumberOf({2024, 2, 29})), (CivilDate{2024, 2, 29}));
}

} // namespace
