/*
 * Checks bond prices against fixed figures held as whole hundred-thousandths, so 813000 is 8.13.
 * Each case starts from the values on entry and changes at most two of them. The coupon period is
 * found first, and the prices are worked out from it only when it has no fault. The tests go from
 * the powers behind the prices, through the prices themselves, to the fault named when a figure
 * leaves its range.
 */
#include "calculator/bond_prices.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct BondInputs {
    CivilDate maturity{2014, 8, 15};
    std::int64_t couponStored = 813000;
    CivilDate today{1994, 10, 21};
    std::int64_t yieldStored = 1075000;
};

struct Priced {
    CouponPeriod period;
    BondPrices prices;
};

// The period's fault has to be looked at before the prices: when there is one, the prices stay as
// they were constructed.
Priced price(const BondInputs& in)
{
    Priced out;
    out.period = findCouponPeriod(in.maturity, in.today, fromStored(in.couponStored));
    if (out.period.fault == BondFault::none) {
        out.prices = computeBondPrices(fromStored(in.couponStored), fromStored(in.yieldStored), in.maturity, in.today,
                                       out.period);
    }
    return out;
}

TEST(BondPrices, IntermediatesOfTheValuesOnEntry)
{
    RangeGuard guard;
    // 1.05375 is a half-year's growth at 10.75 %, 1 + 10.75 / 200. The exponent 39.63586 is 39
    // whole periods and 117/184 of one: 40 payments, the next 117 days away.
    const Decimal base = fromStored(105375);
    EXPECT_EQ(powerOf(base, fromStored(3963586), guard).stored, 796561);
    // 1.1075 is a whole year's growth, and 19.81656 is the 7238 days to maturity over 365.25. The
    // result, 0.13219, is the zero price of 13.219 expected in the next test.
    const Decimal zeroBase = fromStored(110750);
    EXPECT_EQ(inversePowerOf(zeroBase, fromStored(-1981656), guard).stored, 13219);
    // The same product finished from the accumulator: k = -20, f = 0.18344.
    EXPECT_EQ(powerOf(base, fromStored(0), guard).stored, 100000);
    EXPECT_FALSE(failed(guard));
}

TEST(BondPrices, ConventionalAndZeroBonds)
{
    struct Case {
        const char* name;
        BondInputs in;
        std::int64_t dirty;
        std::int64_t clean;
        std::int64_t zero;
    };
    // Dirty less clean is the accrued interest: 80.14424 - 78.66410 = 1.48014. At yield 0 nothing
    // is discounted, so 40 payments of 4.065 and the 100 repaid make 262.6.
    const Case cases[] = {
        {"values on entry", {}, 8014424, 7866410, 1321900},
        {"yield 0", {.yieldStored = 0}, 26260000, 26111986, 10000000},
        {"coupon 0", {.couponStored = 0}, 1255396, 1255396, 1321900},
        {"one payment left", {.maturity = {1995, 2, 15}}, 10065870, 9917856, 9678100},
        {"today on the anniversary", {.today = {1994, 8, 15}}, 7862995, 7862995, 1297400},
        // Near the top of the range: the scaled products pass 2^62 but stay exact.
        {"yield 91 % on 60 payments", {.maturity = {2024, 8, 15}, .yieldStored = 9100000}, 1023307, 875293, 300},
    };
    for (const Case& c : cases) {
        const Priced p = price(c.in);
        SCOPED_TRACE(c.name);
        ASSERT_EQ(p.period.fault, BondFault::none);
        EXPECT_EQ(p.prices.fault, BondFault::none);
        EXPECT_EQ(p.prices.dirtyPrice.stored, c.dirty);
        EXPECT_EQ(p.prices.cleanPrice.stored, c.clean);
        EXPECT_EQ(p.prices.zeroPrice.stored, c.zero);
    }
}

TEST(BondPrices, FiguresItCannotCarryAreNamed)
{
    struct Case {
        const char* name;
        BondInputs in;
        BondFault fault;
    };
    // At -200 % the half-year base, 1 - 200 / 200, is zero.
    const Case cases[] = {
        {"yield 1000 %", {.yieldStored = 100000000}, BondFault::yieldOutOfRange},
        {"yield 100 %: the zero bond's series diverges", {.yieldStored = 10000000}, BondFault::yieldOutOfRange},
        {"yield 90 % on 60 payments", {.maturity = {2024, 8, 15}, .yieldStored = 9000000}, BondFault::none},
        {"yield 200 % on 60 payments",
         {.maturity = {2024, 8, 15}, .yieldStored = 20000000},
         BondFault::yieldOutOfRange},
        {"the largest yield typed", {.yieldStored = 99999999999999999}, BondFault::yieldOutOfRange},
        {"yield -200 %: a zero base", {.yieldStored = -20000000}, BondFault::yieldOutOfRange},
        {"the most negative yield typed", {.yieldStored = -99999999999999999}, BondFault::yieldOutOfRange},
        {"the largest coupon typed", {.couponStored = 99999999999999999}, BondFault::couponOutOfRange},
        {"negative coupon", {.couponStored = -5000000}, BondFault::priceOutOfRange},
        {"yield -99 %", {.yieldStored = -9900000}, BondFault::yieldOutOfRange},
        {"yield -50 %", {.yieldStored = -5000000}, BondFault::priceOutOfRange},
        {"coupon 1000 %", {.couponStored = 100000000}, BondFault::none},
        {"coupon 100000 %", {.couponStored = 10000000000}, BondFault::priceOutOfRange},
    };
    for (const Case& c : cases) {
        const Priced p = price(c.in);
        ASSERT_EQ(p.period.fault, BondFault::none) << c.name;
        EXPECT_EQ(p.prices.fault, c.fault) << c.name;
    }
}

} // namespace
