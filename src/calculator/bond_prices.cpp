/*
 * Prices a conventional bond and a zero bond in five-decimal fixed point, and splits a price into
 * whole points and fractional parts for display. The sums, products and quotients of the pricing
 * run through small helpers that work out the same result in 128 bits and record in a shared
 * RangeGuard when it does not fit. The guard keeps the first fault, charged to whatever
 * guard.blame names at that moment, so blame has to be set before the steps it covers. Powers are
 * built by repeated multiplication for the whole exponent and a short binomial series for the
 * rest.
 */
#include "calculator/bond_prices.h"

namespace {

__extension__ using Wide = __int128;

// Products and quotients are exact while their intermediate stays below
// 2^79; every result, sums included, must fit the 64-bit stored integer.
constexpr Wide intermediateLimit = Wide{1} << 79;
constexpr Wide resultLimit = Wide{1} << 63;
constexpr std::int64_t scale = 100000;

constexpr Decimal one = fromStored(100000);
constexpr Decimal minusOne = fromStored(-100000);
constexpr Decimal minusTwo = fromStored(-200000);
constexpr Decimal two = fromStored(200000);
constexpr Decimal six = fromStored(600000);
constexpr Decimal half = fromStored(50000);
constexpr Decimal hundred = fromStored(10000000);
// Powers are carried 10000-fold, so cuts at the fifth decimal cost less; fractionalPowerStep
// divides the factor out again.
constexpr Decimal scaleFactor = fromStored(1000000000); // 10000.0
constexpr Decimal daysPerYear = fromStored(36525000);   // 365.25

constexpr int geometricTerms = 10;

Wide magnitude(Wide v)
{
    return v < 0 ? -v : v;
}

// Later faults are mostly consequences of the first, so only the first is kept.
void fail(RangeGuard& guard)
{
    if (guard.fault == BondFault::none) {
        guard.fault = guard.blame;
    }
}

// Records a fault but still hands back value: callers carry on and test the guard later. The bound
// also refuses exactly -2^63, though 64 bits could hold it.
Decimal checked(RangeGuard& guard, Wide exact, Decimal value)
{
    if (magnitude(exact) >= resultLimit) {
        fail(guard);
    }
    return value;
}

Decimal plus(RangeGuard& guard, Decimal a, Decimal b)
{
    return checked(guard, Wide{a.stored} + b.stored, decimalAdd(a, b));
}

Decimal minus(RangeGuard& guard, Decimal a, Decimal b)
{
    return checked(guard, Wide{a.stored} - b.stored, decimalSubtract(a, b));
}

// Both operands carry the scale, so the raw product has it twice and one is divided out: 1.05 *
// 10000 is 105000 * 1000000000 / 100000 = 1050000000, or 10500.0.
Decimal times(RangeGuard& guard, Decimal a, Decimal b)
{
    const Wide product = Wide{a.stored} * b.stored;
    if (magnitude(product) >= intermediateLimit) {
        fail(guard);
        return Decimal{};
    }
    return checked(guard, product / scale, decimalMultiply(a, b));
}

Decimal over(RangeGuard& guard, Decimal a, Decimal b)
{
    const Wide dividend = Wide{a.stored} * scale;
    const Quotient q = decimalQuotient(a, b);
    // Must come before the division by b.stored below, which a zero divisor would make undefined.
    if (q.byZero || magnitude(dividend) >= intermediateLimit) {
        fail(guard);
        return Decimal{};
    }
    return checked(guard, dividend / b.stored, q.value);
}

} // namespace

bool failed(const RangeGuard& guard)
{
    return guard.fault != BondFault::none;
}

// Gives scaled * base^f / 10000. Here a is f(f-1) and b is f(f-1)(f-2), the numerators of the
// square and cubic terms. The series is accurate only for a base near 1 and a small f, hence the
// whole powers taken out beforehand.
Decimal fractionalPowerStep(Decimal scaled, Decimal base, Decimal f, RangeGuard& guard)
{
    // (1 + x)^f by the binomial series up to the cubic term.
    const Decimal x = plus(guard, base, minusOne);
    Decimal s = times(guard, x, f);
    s = plus(guard, one, s);
    Decimal a = plus(guard, f, minusOne);
    a = times(guard, f, a);
    const Decimal x2 = times(guard, x, x);
    Decimal t = times(guard, x2, a);
    t = over(guard, t, two);
    s = plus(guard, s, t);
    Decimal b = plus(guard, f, minusTwo);
    b = times(guard, a, b);
    const Decimal x3 = times(guard, x2, x);
    t = times(guard, b, x3);
    t = over(guard, t, six);
    s = plus(guard, s, t);
    Decimal r = times(guard, scaled, s);
    return over(guard, r, scaleFactor);
}

// For 1.04^2.5, r becomes 10000 * 1.04 * 1.04 = 10816 and f is 0.5, which the series turns into
// about 1.1030. An exponent below 1 goes to the series whole.
Decimal powerOf(Decimal base, Decimal e, RangeGuard& guard)
{
    const std::int16_t k = decimalIntegerPart(e);
    Decimal r = scaleFactor;
    Decimal f = e;
    if (decimalCompare(e, one) != Order::less) {
        for (std::int16_t i = 0; i < k && !failed(guard); ++i) {
            r = times(guard, r, base);
        }
        f = minus(guard, e, decimalFromInteger(k));
    }
    return fractionalPowerStep(r, base, f, guard);
}

// For negative exponents: k lies below e, so base^e is (1/base)^-k * base^f. With e = -2, k is -3
// and f is 1: three factors of 1/base, then one of base.
Decimal inversePowerOf(Decimal base, Decimal e, RangeGuard& guard)
{
    const std::int32_t k = decimalIntegerPart(e) - 1;
    const Decimal f = minus(guard, e, decimalFromInteger(k));
    Decimal m = plus(guard, base, minusOne);
    // With m = 1 - base, 1/base is 1 + m + m^2 and so on; base 1.05 gives 1 - 0.05 + 0.0025 -
    // 0.00012 = 0.95238.
    m = decimalNegate(m);
    // The series only converges for a base between 0 and 2: beyond that its
    // ten terms give no reciprocal at all (a yield of 100 % or more would
    // show a zero bond worth more than its face value).
    if (m.stored <= -scale || m.stored >= scale) {
        fail(guard);
    }
    // 1 / base by its geometric series, each term cut.
    Decimal v = one;
    Decimal term = one;
    for (int i = 0; i < geometricTerms; ++i) {
        term = times(guard, term, m);
        v = plus(guard, v, term);
    }
    Decimal r = scaleFactor;
    for (std::int32_t i = 0; i < -k && !failed(guard); ++i) {
        r = times(guard, r, v);
    }
    return fractionalPowerStep(r, base, f, guard);
}

// The prices are filled in even when a step failed, so fault must be read before any of them is
// used.
BondPrices computeBondPrices(Decimal couponYield, Decimal marketYield, CivilDate maturity, CivilDate today,
                             const CouponPeriod& period)
{
    RangeGuard guard;
    BondPrices prices;
    const std::int16_t n = period.paymentsRemaining;
    const Decimal dn = decimalFromInteger(period.daysToNextCoupon);
    const Decimal days = decimalFromInteger(period.daysInPeriod);

    // Conventional bond: the redemption, then each coupon, discounted at half
    // the yield per half-year from the end of the current period.
    guard.blame = BondFault::yieldOutOfRange;
    const Decimal y = over(guard, marketYield, hundred);
    // Half-years until redemption: 91 of 182 days left and 4 payments give 0.5 + 4 - 1 = 3.5.
    Decimal e0 = over(guard, dn, days);
    e0 = plus(guard, e0, decimalFromInteger(n));
    e0 = minus(guard, e0, one);
    Decimal base = over(guard, y, two);
    base = plus(guard, base, one);
    const Decimal redemptionFactor = powerOf(base, e0, guard);
    const Decimal redemptionValue = over(guard, hundred, redemptionFactor);

    guard.blame = BondFault::couponOutOfRange;
    // Each half-yearly coupon is held 100-fold to keep digits through the discounting; the sum is
    // divided by 100 after the loop. A coupon of 6 gives 300 here, standing for 3.
    Decimal h = times(guard, couponYield, hundred);
    h = over(guard, h, two);
    guard.blame = BondFault::yieldOutOfRange;
    const Decimal w = over(guard, dn, days);
    Decimal coupons{};
    for (std::int16_t j = 1; j <= n && !failed(guard); ++j) {
        // Coupon j falls due after w + j - 1 half-years, so the last one coincides with the
        // redemption.
        Decimal e = plus(guard, w, decimalFromInteger(j));
        e = plus(guard, e, minusOne);
        base = plus(guard, over(guard, y, two), one);
        const Decimal factor = powerOf(base, e, guard);
        // Blame switches to the coupon just for adding its discounted value, then back to the
        // yield for the next factor.
        guard.blame = BondFault::couponOutOfRange;
        coupons = plus(guard, coupons, over(guard, h, factor));
        guard.blame = BondFault::yieldOutOfRange;
    }
    guard.blame = BondFault::couponOutOfRange;
    coupons = over(guard, coupons, hundred);
    guard.blame = BondFault::yieldOutOfRange;
    prices.dirtyPrice = plus(guard, redemptionValue, coupons);
    prices.cleanPrice = minus(guard, prices.dirtyPrice, period.accruedInterest);

    // Zero bond: once a year at the yield over the exact days to maturity.
    const std::int16_t daysToMaturity = daysBetween(today, maturity);
    const Decimal years = over(guard, decimalFromInteger(daysToMaturity), daysPerYear);
    const Decimal zeroBase = plus(guard, one, y);
    const Decimal z = inversePowerOf(zeroBase, decimalNegate(years), guard);
    prices.zeroPrice = times(guard, z, hundred);

    prices.fault = guard.fault;
    const Decimal accrued = period.accruedInterest;
    if (prices.fault == BondFault::none && (accrued.stored <= -32768 * scale || accrued.stored >= 32768 * scale)) {
        prices.fault = BondFault::couponOutOfRange; // the accrued interest's display would wrap
    }
    if (prices.fault == BondFault::none) {
        // The display's whole points are a 16-bit number and its fraction has
        // no meaning below zero.
        for (const auto& [price, parts] :
             {std::pair{prices.dirtyPrice, std::int16_t{32}}, std::pair{prices.cleanPrice, std::int16_t{32}},
              std::pair{prices.zeroPrice, std::int16_t{16}}}) {
            // The range tests come first, so fractionalPrice is called only with a price whose
            // whole part fits 16 bits.
            if (price.stored < 0 || price.stored >= 32768 * scale || fractionalPrice(price, parts).points > 32767) {
                prices.fault = BondFault::priceOutOfRange;
            }
        }
    }
    return prices;
}

// Rounds to the nearest n-th of a point, for prices not below zero: 101.75 in 32nds is 24 + 0.5,
// cut to 24.
FractionalPrice fractionalPrice(Decimal price, std::int16_t n)
{
    FractionalPrice result;
    const std::int16_t whole = decimalIntegerPart(price);
    const Decimal f = decimalSubtract(price, decimalFromInteger(whole));
    Decimal q = decimalMultiply(decimalFromInteger(n), f);
    q = decimalAdd(q, half);
    result.points = whole;
    result.parts = decimalIntegerPart(q);
    // Rounding can fill a whole point: 101.99 gives 31.68 + 0.5, cut to 32, which is shown as 102
    // and 0.
    if (result.parts == n) {
        ++result.points;
        result.parts = 0;
    }
    return result;
}
