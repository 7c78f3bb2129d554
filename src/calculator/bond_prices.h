#pragma once
// Bond prices from a yield, in fixed-point arithmetic only: powers with
// fractional exponents are built from repeated products carried scaled up by
// 10000 and a short binomial series. Every step is cut to five places, so
// the order of the steps fixes the printed digits.

#include <cstdint>

#include "calculator/coupon_dates.h"
#include "decimal/decimal.h"

// Notes when a figure leaves the range in which the fixed-point products and
// quotients are exact, or a quotient has a zero divisor. The first fault is
// kept, blamed on the input the caller names while it works.
struct RangeGuard {
    BondFault blame = BondFault::yieldOutOfRange;
    BondFault fault = BondFault::none;
};

bool failed(const RangeGuard& guard);

// Multiplies the scaled accumulator by base^f (f from 0 to 1) and scales it
// back down.
Decimal fractionalPowerStep(Decimal scaled, Decimal base, Decimal f, RangeGuard& guard);
// base^e for an exponent of zero or above.
Decimal powerOf(Decimal base, Decimal e, RangeGuard& guard);
// base^e for an exponent of zero or below.
Decimal inversePowerOf(Decimal base, Decimal e, RangeGuard& guard);

struct BondPrices {
    Decimal dirtyPrice{}; // with accrued interest
    Decimal cleanPrice{}; // without it
    Decimal zeroPrice{};
    BondFault fault = BondFault::none;
};

// Both bonds per 100 of face value, from the coupon period of the inputs.
// A fault leaves the prices meaningless.
BondPrices computeBondPrices(Decimal couponYield, Decimal marketYield, CivilDate maturity, CivilDate today,
                             const CouponPeriod& period);

// A price in whole points and N-ths, rounded to the nearest N-th, halves up.
struct FractionalPrice {
    std::int32_t points = 0;
    std::int16_t parts = 0;
};
FractionalPrice fractionalPrice(Decimal price, std::int16_t n);
