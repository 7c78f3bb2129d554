#pragma once
// Day counts and the coupon period around today: a bond pays half its coupon
// twice a year on the maturity's day of the month, in the maturity month and
// six months away, or on the month's last day where it is shorter.

#include <cstdint>

#include "common/civil_date.h"
#include "decimal/decimal.h"

// A day number in wrapping 16-bit arithmetic: only differences mean
// anything. The month must be 1 to 12 (anything else counts as January).
std::int16_t dayNumber(CivilDate date);
// dayNumber(to) - dayNumber(from): positive when `to` is later. Exact for
// dates less than 32768 days apart.
std::int16_t daysBetween(CivilDate from, CivilDate to);

// Why a bond cannot be priced from its inputs.
enum class BondFault {
    none,
    maturityMonth,
    maturityDay,
    todayMonth,
    todayDay,
    maturedBeforeNextCoupon,
    maturityTooFarAhead,
    couponOutOfRange,
    yieldOutOfRange,
    priceOutOfRange,
};

struct CouponPeriod {
    CivilDate lastCoupon;
    CivilDate nextCoupon;
    std::int16_t daysSinceCoupon = 0;
    std::int16_t daysToNextCoupon = 0;
    std::int16_t daysInPeriod = 0;
    Decimal accruedInterest{};
    std::int16_t paymentsRemaining = 0;
    BondFault fault = BondFault::none;
};

// The five figures of the first half of the result block. When `fault` is
// set the other figures are not meaningful.
CouponPeriod findCouponPeriod(CivilDate maturity, CivilDate today, Decimal couponYield);
