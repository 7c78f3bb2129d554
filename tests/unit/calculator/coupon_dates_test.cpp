/*
 * Checks the day count between two dates and the coupon period around a settlement day: days since
 * the last coupon, days to the next, accrued interest and payments left. Fixed cases pin the
 * figures at month ends, in leap years and on coupon days. A second count, made with the standard
 * calendar types, then walks back from the maturity and is compared with the code under test for
 * every day of six years. The last test gives dates that cannot be counted and expects the fault
 * that names the reason.
 */
#include "calculator/coupon_dates.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

TEST(DaysBetween, CountsAcrossYearsCenturiesAndLeapDays)
{
    struct Case {
        CivilDate from;
        CivilDate to;
        std::int16_t days;
    };
    // The count is signed, so swapping the dates turns 7238 into -7238. 31 February 1995 is read
    // as three days past the 28th, which is 3 March. The last case, 89 years of 365 days and 22
    // leap days, comes close to the 32767 that the 16-bit result can hold.
    const Case cases[] = {
        {{1994, 10, 21}, {2014, 8, 15}, 7238}, {{1999, 12, 31}, {2000, 1, 1}, 1},
        {{2000, 2, 28}, {2000, 3, 1}, 2},      {{1900, 2, 28}, {1900, 3, 1}, 1}, // 1900 is no leap year
        {{1996, 2, 28}, {1996, 3, 1}, 2},      {{2014, 8, 15}, {1994, 10, 21}, -7238},
        {{1995, 3, 3}, {1995, 2, 31}, 0}, // a day past the month's end runs on
        {{1994, 1, 1}, {2083, 1, 1}, 32507},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(daysBetween(c.from, c.to), c.days) << c.from.month << "/" << c.from.day << "/" << c.from.year
                                                     << " to " << c.to.month << "/" << c.to.day << "/" << c.to.year;
    }
}

// Here sinceLast and toNext add up to inPeriod in every case. The accrued figure is cut to five
// decimals twice: 67 days of 184 give 67 / 368 = 0.18206, and 0.18206 * 8.13 = 1.48014, where
// exact arithmetic would give 1.48019.
struct PeriodCase {
    CivilDate maturity;
    CivilDate today;
    std::int16_t sinceLast;
    std::int16_t toNext;
    std::int16_t inPeriod;
    std::int64_t accruedStored;
    std::int16_t payments;
};

TEST(CouponPeriod, FiguresOfTheFirstFiveLines)
{
    // The coupon rate is 8.13 throughout, so accruedStored depends on the day counts alone.
    // Payments include the one at maturity: from 15 February 1995 to 15 August 2014 there are 39
    // half-years, hence 40 payments.
    const PeriodCase cases[] = {
        {{2014, 8, 15}, {1994, 10, 21}, 67, 117, 184, 148014, 40}, // the values on entry
        {{2014, 8, 15}, {1994, 8, 15}, 0, 184, 184, 0, 40},        // today on the anniversary
        // A today on a coupon date starts the new period, in a half-year of
        // 181 or 182 days too.
        {{2014, 1, 15}, {1994, 7, 15}, 0, 184, 184, 0, 39},
        {{2014, 1, 15}, {1994, 7, 16}, 1, 183, 184, 2203, 39},
        {{2014, 1, 15}, {1994, 7, 14}, 180, 1, 181, 404247, 40},
        {{2025, 2, 15}, {2022, 8, 16}, 1, 183, 184, 2203, 5},
        {{2014, 8, 15}, {1995, 2, 15}, 0, 181, 181, 0, 39},
        {{2014, 3, 1}, {1994, 8, 31}, 183, 1, 184, 404288, 40},
        {{1995, 2, 15}, {1994, 10, 21}, 67, 117, 184, 148014, 1}, // the next coupon is the maturity
        // The end-of-month rule: where the maturity's day is not in a coupon
        // month, that coupon falls on the month's last day.
        {{2014, 8, 31}, {1994, 10, 21}, 51, 130, 181, 114535, 40},  // 28 February 1995
        {{2014, 8, 31}, {1996, 2, 15}, 168, 14, 182, 375223, 38},   // 29 February 1996
        {{2014, 10, 31}, {1994, 10, 21}, 174, 10, 184, 384402, 41}, // from 30 April
        {{2014, 10, 31}, {2000, 4, 30}, 0, 184, 184, 0, 29},        // today is the 30 April coupon
        {{2016, 2, 29}, {1994, 10, 21}, 53, 130, 183, 117722, 43},  // 28 February 1995
        {{2016, 2, 29}, {1996, 2, 15}, 170, 14, 184, 375565, 41},   // 29 February 1996 is there
        {{2014, 5, 31}, {1994, 10, 21}, 143, 40, 183, 317647, 40},  // 30 November
        {{2014, 7, 31}, {1994, 10, 21}, 82, 102, 184, 181152, 40},  // both months have a 31st
        {{2014, 8, 15}, {2000, 1, 10}, 148, 36, 184, 326964, 30},   // 2000 is a leap year
    };
    for (const PeriodCase& c : cases) {
        const CouponPeriod p = findCouponPeriod(c.maturity, c.today, fromStored(813000));
        SCOPED_TRACE(testing::Message() << "maturity " << c.maturity.month << "/" << c.maturity.day << "/"
                                        << c.maturity.year << ", today " << c.today.month << "/" << c.today.day << "/"
                                        << c.today.year);
        EXPECT_EQ(p.fault, BondFault::none);
        EXPECT_EQ(p.daysSinceCoupon, c.sinceLast);
        EXPECT_EQ(p.daysToNextCoupon, c.toNext);
        EXPECT_EQ(p.daysInPeriod, c.inPeriod);
        EXPECT_EQ(p.accruedInterest.stored, c.accruedStored);
        EXPECT_EQ(p.paymentsRemaining, c.payments);
    }
}

// The schedule counted another way: back from the maturity in whole
// six-month steps on the system clock's calendar, each date on the
// maturity's day or the month's last day, until one is on or before today.
struct ScheduleFigures {
    long sinceLast;
    long toNext;
    int payments;
};

// The maturity must lie after today. Otherwise the loop ends at zero steps, and the next coupon
// would be taken from half a year past the maturity.
ScheduleFigures scheduleAround(std::chrono::year_month_day maturity, std::chrono::year_month_day today)
{
    using namespace std::chrono;
    // Steps are counted from the maturity and not from the coupon before. A maturity on 31 August
    // so gives 28 February and then 31 August again; stepping from date to date would stay on the
    // 28th.
    const auto couponBefore = [&](int halfYears) {
        // Year and month are moved without the day, because a day such as 31 may not exist in the
        // month reached. It is brought back to the month's last day afterwards.
        const year_month ym = year_month{maturity.year(), maturity.month()} - months{6 * halfYears};
        const day last = year_month_day_last{ym.year(), month_day_last{ym.month()}}.day();
        return sys_days{year_month_day{ym.year(), ym.month(), maturity.day() < last ? maturity.day() : last}};
    };
    const sys_days now{today};
    int steps = 0;
    // A coupon falling on today ends the walk, so it counts as the last one paid and sinceLast is
    // 0. For 15 August 2014 seen from 21 October 1994, step 39 is 15 February 1995, still ahead,
    // and step 40 is 15 August 1994.
    while (couponBefore(steps) > now) {
        ++steps;
    }
    // The dates at steps 0 to steps - 1 are all after today, so the number of steps is also the
    // number of payments left.
    return {(now - couponBefore(steps)).count(), (couponBefore(steps - 1) - now).count(), steps};
}

TEST(CouponPeriod, EverySettlementDayMatchesTheScheduleCountedBackFromMaturity)
{
    using namespace std::chrono;
    // Counts the comparisons, so that a loop that skipped its days could not pass unnoticed.
    int compared = 0;
    for (unsigned m = 1; m <= 12; ++m) {
        for (const unsigned d : {1u, 15u, 28u, 29u, 30u, 31u}) {
            const year_month_day maturity{year{2021}, month{m}, day{d}};
            // 29 to 31 February and the 31st of four months do not exist in 2021: 72 combinations
            // less 7 leave 65.
            if (!maturity.ok()) {
                continue;
            }
            for (sys_days t = sys_days{1995y / January / 1}; t <= sys_days{2000y / December / 31}; t += days{1}) {
                const year_month_day today{t};
                const ScheduleFigures want = scheduleAround(maturity, today);
                const CouponPeriod got = findCouponPeriod(
                    {2021, static_cast<std::int16_t>(m), static_cast<std::int16_t>(d)},
                    {static_cast<std::int16_t>(int{today.year()}), static_cast<std::int16_t>(unsigned{today.month()}),
                     static_cast<std::int16_t>(unsigned{today.day()})},
                    fromStored(600000));
                ASSERT_EQ(got.fault, BondFault::none);
                // An assertion and not an expectation: the first mismatch ends the test, where a
                // systematic error would otherwise print up to 142480 failures.
                ASSERT_TRUE(got.daysSinceCoupon == want.sinceLast && got.daysToNextCoupon == want.toNext &&
                            got.daysInPeriod == want.sinceLast + want.toNext && got.paymentsRemaining == want.payments)
                    << "maturity 2021-" << m << "-" << d << ", today " << int{today.year()} << "-"
                    << unsigned{today.month()} << "-" << unsigned{today.day()} << ": got " << got.daysSinceCoupon << "/"
                    << got.daysToNextCoupon << "/" << got.paymentsRemaining << ", want " << want.sinceLast << "/"
                    << want.toNext << "/" << want.payments;
                ++compared;
            }
        }
    }
    EXPECT_EQ(compared, 65 * 2192); // 65 maturity days are real dates; six years of days
}

TEST(CouponPeriod, InputsItCannotCountAreNamed)
{
    struct Case {
        CivilDate maturity;
        CivilDate today;
        BondFault fault;
    };
    // One input is out of range at a time. The far limit is the 16-bit day count: 15 August 2083
    // is 32440 days ahead and passes, a year later it is 32806 and does not. The rows with years
    // 32767 and -32768 put the dates up to 65535 years apart, more than 16 bits hold, and still
    // expect the right fault.
    const Case cases[] = {
        {{2014, 13, 15}, {1994, 10, 21}, BondFault::maturityMonth},
        {{2014, 0, 15}, {1994, 10, 21}, BondFault::maturityMonth},
        {{2014, -32767, 15}, {1994, 10, 21}, BondFault::maturityMonth},
        {{2014, 8, 32}, {1994, 10, 21}, BondFault::maturityDay},
        {{2014, 8, 0}, {1994, 10, 21}, BondFault::maturityDay},
        {{2014, 8, 15}, {1994, 13, 21}, BondFault::todayMonth},
        {{2014, 8, 15}, {1994, 10, -1}, BondFault::todayDay},
        {{1994, 8, 15}, {1994, 10, 21}, BondFault::maturedBeforeNextCoupon}, // matured in August
        {{1995, 2, 14}, {1994, 10, 21}, BondFault::none},                    // last payment ahead
        {{1990, 8, 15}, {1994, 10, 21}, BondFault::maturedBeforeNextCoupon},
        {{32767, 8, 15}, {1994, 10, 21}, BondFault::maturityTooFarAhead},
        {{2084, 8, 15}, {1994, 10, 21}, BondFault::maturityTooFarAhead}, // beyond 32767 days
        {{2083, 8, 15}, {1994, 10, 21}, BondFault::none},
        {{32767, 8, 15}, {32767, 10, 21}, BondFault::maturedBeforeNextCoupon},
        {{-32768, 2, 15}, {32767, 10, 21}, BondFault::maturedBeforeNextCoupon},
    };
    for (const Case& c : cases) {
        const CouponPeriod p = findCouponPeriod(c.maturity, c.today, fromStored(813000));
        EXPECT_EQ(p.fault, c.fault) << c.maturity.month << "/" << c.maturity.day << "/" << c.maturity.year << ", today "
                                    << c.today.month << "/" << c.today.day << "/" << c.today.year;
    }
}

} // namespace
