/*
 * Turns a bond's inputs into one outcome, either priced figures or the first fault met, and turns
 * that outcome into text. priceBond works out the coupon period first and goes on to the prices
 * only without a fault, since they are computed from that period. priceOutcomeRows then lays out
 * the figures, or the fault's message alone. The messages come from one table that gives each
 * fault two wordings, reached through a shared lookup.
 */
#include "calculator/price_outcome.h"

#include "decimal/two_places.h"

namespace {

// Each fault as the calculator's screen names it, by its numbered inputs,
// and as the command line does, by its options.
struct FaultMessage {
    BondFault fault;
    const char* screen;
    const char* options;
};
// One row for each BondFault except none. The size has to match the rows: an unfilled element
// would be zeroed, so it would count as BondFault::none and carry null texts.
constexpr std::array<FaultMessage, 9> faultMessages = {{
    {BondFault::maturityMonth, "1) Maturity Month must be from 1 to 12", "--maturity: month must be from 1 to 12"},
    {BondFault::maturityDay, "2) Maturity Day must be from 1 to 31", "--maturity: day must be from 1 to 31"},
    {BondFault::todayMonth, "5) Today's Month must be from 1 to 12", "--today: month must be from 1 to 12"},
    {BondFault::todayDay, "6) Today's Day must be from 1 to 31", "--today: day must be from 1 to 31"},
    {BondFault::maturedBeforeNextCoupon, "Maturity date (1-3) is before the next coupon date",
     "--maturity is before the next coupon date"},
    {BondFault::maturityTooFarAhead, "Maturity date (1-3) is too far ahead to count its days",
     "--maturity is too far ahead of --today to count its days"},
    {BondFault::couponOutOfRange, "4) Coupon Yield is too large for the calculation",
     "--coupon is too large for the calculation"},
    {BondFault::yieldOutOfRange, "8) Yield is outside the range the calculation can carry",
     "--yield is outside the range the calculation can carry"},
    {BondFault::priceOutOfRange, "Price outside 0 to 32767: check 4) Coupon Yield and 8) Yield",
     "the price is outside 0 to 32767: check --coupon and --yield"},
}};

const FaultMessage* messageOf(BondFault fault)
{
    for (const FaultMessage& m : faultMessages) {
        if (m.fault == fault) {
            return &m;
        }
    }
    // BondFault::none has no row, so its search ends here, and both callers turn the null into
    // empty text.
    return nullptr;
}

TextLine countRow(const char* label, std::int16_t value)
{
    return TextLine(label).append(integerText(value));
}

} // namespace

PriceOutcome priceBond(CivilDate maturity, CivilDate today, Decimal couponYield, Decimal marketYield)
{
    PriceOutcome outcome;
    outcome.period = findCouponPeriod(maturity, today, couponYield);
    outcome.fault = outcome.period.fault;
    // The prices keep their defaults here, because their calculation needs a period that was fully
    // worked out.
    if (outcome.fault != BondFault::none) {
        return outcome;
    }
    outcome.prices = computeBondPrices(couponYield, marketYield, maturity, today, outcome.period);
    outcome.fault = outcome.prices.fault;
    return outcome;
}

TextLine bondFaultMessage(BondFault fault)
{
    const FaultMessage* m = messageOf(fault);
    return m != nullptr ? TextLine(m->screen) : TextLine();
}

const char* bondFaultOptionMessage(BondFault fault)
{
    const FaultMessage* m = messageOf(fault);
    return m != nullptr ? m->options : "";
}

TextLine fractionalPriceRow(Decimal price, std::int16_t n, const TextLine& label)
{
    const FractionalPrice parts = fractionalPrice(price, n);
    TextLine fraction = bareIntegerText(parts.parts);
    // The blank keeps the fraction two characters wide, so the decimal text after it starts in the
    // same place: 101.15625 in 32nds has 5 parts and gives "5 " after the point, while 101.5 gives
    // "16".
    if (parts.parts < 10) {
        fraction.append(" ");
    }
    return TextLine(label)
        .append(integerText(static_cast<std::int16_t>(parts.points)))
        .append(".")
        .append(fraction)
        .append(decimalToText(price));
}

std::array<TextLine, priceRowCount> priceOutcomeRows(const PriceOutcome& outcome)
{
    std::array<TextLine, priceRowCount> rows{};
    if (outcome.fault != BondFault::none) {
        rows[0] = bondFaultMessage(outcome.fault);
        return rows;
    }
    const CouponPeriod& period = outcome.period;
    rows[0] = countRow(couponPeriodLabels[0], period.daysSinceCoupon);
    rows[1] = countRow(couponPeriodLabels[1], period.daysToNextCoupon);
    rows[2] = countRow(couponPeriodLabels[2], period.daysInPeriod);
    rows[3] = TextLine(couponPeriodLabels[3]).append(twoPlaceCalculatorText(period.accruedInterest));
    rows[4] = countRow(paymentsRemainingLabel, period.paymentsRemaining);
    // Rows 5 and 9 are not assigned and stay empty, which sets the coupon period, the conventional
    // bond and the zero bond apart.
    rows[6] = conventionalHeading;
    rows[7] = fractionalPriceRow(outcome.prices.dirtyPrice, 32, withAccruedLabel);
    rows[8] = fractionalPriceRow(outcome.prices.cleanPrice, 32, withoutAccruedLabel);
    rows[10] = zeroHeading;
    rows[11] = fractionalPriceRow(outcome.prices.zeroPrice, 16, zeroPriceLabel);
    return rows;
}
