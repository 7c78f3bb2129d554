#include "calculator/result_block.h"

#include <array>
#include <utility>

#include "calculator/bond_prices.h"
#include "calculator/coupon_dates.h"

namespace {

constexpr std::array<std::pair<BondFault, const char*>, 9> faultMessages = {{
    {BondFault::maturityMonth, "1) Maturity Month must be from 1 to 12"},
    {BondFault::maturityDay, "2) Maturity Day must be from 1 to 31"},
    {BondFault::todayMonth, "5) Today's Month must be from 1 to 12"},
    {BondFault::todayDay, "6) Today's Day must be from 1 to 31"},
    {BondFault::maturedBeforeNextCoupon, "Maturity date (1-3) is before the next coupon date"},
    {BondFault::maturityTooFarAhead, "Maturity date (1-3) is too far ahead to count its days"},
    {BondFault::couponOutOfRange, "4) Coupon Yield is too large for the calculation"},
    {BondFault::yieldOutOfRange, "8) Yield is outside the range the calculation can carry"},
    {BondFault::priceOutOfRange, "Price outside 0 to 32767: check 4) Coupon Yield and 8) Yield"},
}};

TextLine faultMessage(BondFault fault)
{
    for (const auto& [f, text] : faultMessages) {
        if (f == fault) {
            return text;
        }
    }
    return {};
}

void printCount(Console& con, const char* label, std::int16_t value)
{
    printText(con, label);
    printText(con, integerText(value));
    newLine(con);
}

// The message covers the two prompt lines, as the result block would.
void showFault(Console& con, BondFault fault)
{
    TextLine line = faultMessage(fault);
    printText(con, line.padTo(TextLine::capacity));
    printText(con, TextLine().padTo(TextLine::capacity));
}

} // namespace

void calculateBond(Console& con, const CalculatorState& in, std::int16_t todayYear)
{
    const CalendarDate maturity{in.maturityMonth, in.maturityDay, in.maturityYear};
    const CalendarDate today{in.todayMonth, in.todayDay, todayYear};

    // Everything is worked out before anything is shown, so that a fault
    // replaces the whole block.
    const CouponPeriod period = findCouponPeriod(maturity, today, in.couponYield, *con.errorStatus);
    if (period.fault != BondFault::none) {
        showFault(con, period.fault);
        return;
    }
    const BondPrices prices =
        computeBondPrices(in.couponYield, in.marketYield, maturity, today, period, *con.errorStatus);
    if (prices.fault != BondFault::none) {
        showFault(con, prices.fault);
        return;
    }

    printCount(con, "The number of days from last       :  ", period.daysSinceCoupon);
    printCount(con, "The number of days to next payment :  ", period.daysToNextCoupon);
    printCount(con, "Days in this coupon period         :  ", period.daysInPeriod);
    printText(con, "Accrued                            :  ");
    showTwoPlaces(con, period.accruedInterest, TwoPlaceForm::calculator);
    printCount(con, "Number of payments remaining       :  ", period.paymentsRemaining);

    printText(con, "");
    newLine(con);
    printText(con, "** Conventional Bond **                 32nds            Decimal");
    newLine(con);
    showFractionalPrice(con, prices.dirtyPrice, 32, "Invoice Price w/Accruded           :");
    showFractionalPrice(con, prices.cleanPrice, 32, "Invoice Price wo/Accruded          :");
    printText(con, "");
    newLine(con);
    printText(con, "** Zero Bond **                         16ths            Decimal");
    newLine(con);
    showFractionalPrice(con, prices.zeroPrice, 16, "Invoice Price                      :");
}

void showFractionalPrice(Console& con, Decimal price, std::int16_t n, const TextLine& label)
{
    const FractionalPrice parts = fractionalPrice(price, n);
    TextLine fraction = bareIntegerText(parts.parts);
    if (parts.parts < 10) {
        fraction.append(" ");
    }
    printText(con, label);
    printText(con, integerText(static_cast<std::int16_t>(parts.points)));
    printText(con, ".");
    printText(con, fraction);
    printText(con, decimalToText(price));
    newLine(con);
}
