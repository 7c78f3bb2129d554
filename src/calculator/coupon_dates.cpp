#include "calculator/coupon_dates.h"

#include <array>

namespace {

// Days of a common year before the first day of each month (index 1 to 12).
const std::array<std::int16_t, 13> cumulativeMonthDays = [] {
    std::array<std::int16_t, 13> days{};
    for (std::int32_t month = 2; month <= 12; ++month) {
        days[static_cast<std::size_t>(month)] =
            static_cast<std::int16_t>(days[static_cast<std::size_t>(month - 1)] + daysInMonth(month - 1, 1970));
    }
    return days;
}();

// A schedule longer than this many half-years cannot be counted in 16 bits.
constexpr std::int32_t mostPaymentSteps = 32766;

std::int16_t wrap16(std::int32_t value)
{
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint32_t>(value) & 0xFFFFu));
}

// A coupon date on the maturity's day of the month, or on the month's last
// day where the month is shorter (the end-of-month rule): a bond maturing
// on 31 August pays on 28 or 29 February, one of 31 October on 30 April.
CivilDate onCouponDay(CivilDate date, std::int16_t maturityDay)
{
    const std::int16_t monthDays = daysInMonth(date.month, date.year);
    date.day = maturityDay < monthDays ? maturityDay : monthDays;
    return date;
}

std::size_t monthIndex(std::int16_t month)
{
    return month >= 1 && month <= 12 ? static_cast<std::size_t>(month) : 1u;
}

// The same count without wrapping, to tell how far apart two dates truly are.
std::int32_t trueDayNumber(CivilDate date)
{
    const std::int32_t y = date.year;
    std::int32_t n = cumulativeMonthDays[monthIndex(date.month)] + y / 4 - y / 100 + y / 400 + 365 * y + date.day + 1;
    if (isLeapYear(y) && (date.month == 1 || date.month == 2)) {
        --n;
    }
    return n;
}

} // namespace

std::int16_t dayNumber(CivilDate date)
{
    const std::int16_t y = date.year;
    std::int16_t n = cumulativeMonthDays[monthIndex(date.month)];
    n = wrap16(n + y / 4);
    n = wrap16(n - y / 100);
    n = wrap16(n + y / 400);
    n = wrap16(n + wrap16(365 * std::int32_t{y}));
    n = wrap16(n + date.day);
    n = wrap16(n + 1);
    if (isLeapYear(y) && (date.month == 1 || date.month == 2)) {
        n = wrap16(n - 1);
    }
    return n;
}

std::int16_t daysBetween(CivilDate from, CivilDate to)
{
    return wrap16(dayNumber(to) - dayNumber(from));
}

CouponPeriod findCouponPeriod(CivilDate maturity, CivilDate today, Decimal couponYield)
{
    CouponPeriod period;
    const auto outsideMonths = [](std::int16_t m) { return m < 1 || m > 12; };
    const auto outsideDays = [](std::int16_t d) { return d < 1 || d > 31; };
    if (outsideMonths(maturity.month)) {
        period.fault = BondFault::maturityMonth;
    } else if (outsideDays(maturity.day)) {
        period.fault = BondFault::maturityDay;
    } else if (outsideMonths(today.month)) {
        period.fault = BondFault::todayMonth;
    } else if (outsideDays(today.day)) {
        period.fault = BondFault::todayDay;
    }
    if (period.fault != BondFault::none) {
        return period;
    }

    // The last coupon is the latest date of the schedule on or before today:
    // the coupon month at or before today's month, or the one six months
    // before it when that month's coupon is still ahead. A today on a coupon
    // date starts the new period. The months are counted apart as well,
    // since the year can wrap.
    const std::int16_t day = maturity.day;
    const std::int16_t monthsSinceCouponMonth = static_cast<std::int16_t>((today.month - maturity.month + 12) % 6);
    std::int32_t lastMonthCount = std::int32_t{today.year} * 12 + today.month - monthsSinceCouponMonth;
    CivilDate last = onCouponDay(monthsAway({today.year, today.month, day}, -monthsSinceCouponMonth), day);
    if (daysBetween(last, today) < 0) {
        last = onCouponDay(monthsAway(last, -6), day);
        lastMonthCount -= 6;
    }
    const CivilDate next = onCouponDay(monthsAway(last, 6), day);
    const std::int32_t nextMonthCount = lastMonthCount + 6;
    period.lastCoupon = last;
    period.nextCoupon = next;

    period.daysSinceCoupon = daysBetween(last, today);
    period.daysToNextCoupon = daysBetween(today, next);
    period.daysInPeriod = wrap16(period.daysToNextCoupon + period.daysSinceCoupon);

    Decimal t = decimalMultiply(decimalFromInteger(2), decimalFromInteger(period.daysInPeriod));
    // A period of no days has no share of a coupon: the quotient is 0.
    const Decimal q = decimalQuotient(decimalFromInteger(period.daysSinceCoupon), t).value;
    period.accruedInterest = decimalMultiply(couponYield, q);

    // Every coupon date falls on the maturity's day, or at the end of a month
    // too short for it, so months alone order them.
    if (nextMonthCount > std::int32_t{maturity.year} * 12 + maturity.month) {
        period.fault = BondFault::maturedBeforeNextCoupon;
        return period;
    }
    if (trueDayNumber(maturity) - trueDayNumber(today) > 32767) {
        period.fault = BondFault::maturityTooFarAhead;
        return period;
    }
    CivilDate coupon = next;
    std::int32_t steps = 0;
    while (coupon.month != maturity.month || coupon.year != maturity.year) {
        if (++steps > mostPaymentSteps) {
            period.fault = BondFault::maturityTooFarAhead;
            return period;
        }
        coupon = monthsAway(coupon, 6);
    }
    period.paymentsRemaining = wrap16(steps + 1);
    return period;
}
