/*
 * Prices the calculator's inputs once and prints what comes back, either the rows of a priced bond
 * or the message of its fault, from the current print position.
 */
#include "calculator/result_block.h"

#include "calculator/price_outcome.h"

namespace {

// The message covers the two prompt lines, as the result block would.
void showFault(Console& con, BondFault fault)
{
    TextLine line = bondFaultMessage(fault);
    printText(con, line.padTo(TextLine::capacity));
    printText(con, TextLine().padTo(TextLine::capacity));
}

} // namespace

void calculateBond(Console& con, const CalculatorState& in)
{
    const CivilDate maturity{in.maturityYear, in.maturityMonth, in.maturityDay};
    const CivilDate today{in.todayYear, in.todayMonth, in.todayDay};
    const PriceOutcome outcome = priceBond(maturity, today, in.couponYield, in.marketYield);
    if (outcome.fault != BondFault::none) {
        showFault(con, outcome.fault);
        return;
    }
    // Rows left empty still get a new line, which keeps the later rows in place.
    for (const TextLine& row : priceOutcomeRows(outcome)) {
        printText(con, row);
        newLine(con);
    }
}
