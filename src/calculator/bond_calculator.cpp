/*
 * Runs the calculator as a loop: the inputs are redrawn, one key is read, and that key edits an
 * input, starts a calculation or leaves. Edits go straight into the caller's CalculatorState, so
 * the next redraw and the next calculation both see them. The console's stopping flag is checked
 * after each wait or prompt, before anything else is done, so a stop ends the loop at once.
 */
#include "calculator/bond_calculator.h"

#include <array>

#include "calculator/result_block.h"

namespace {

// The empty first entry lets the number shown on the screen serve as the index: 4 is the coupon
// yield's label and also the digit key that edits it.
constexpr std::array<const char*, 9> itemLabels = {
    "",
    "1) Maturity Month   ",
    "2) Maturity Day     ",
    "3) Maturity Year    ",
    "4) Coupon Yield     ",
    "5) Today's Month    ",
    "6) Today's Day      ",
    "7) Today's Year     ",
    "8) Yield            ",
};

void setStartingInputs(CalculatorState& in)
{
    in.maturityMonth = startingMaturityMonth;
    in.maturityDay = startingMaturityDay;
    in.maturityYear = startingMaturityYear;
    in.couponYield = startingCouponYield;
    in.todayMonth = startingTodayMonth;
    in.todayDay = startingTodayDay;
    in.todayYear = startingTodayYear;
    in.marketYield = startingMarketYield;
}

void printWholeItem(Console& con, std::size_t item, std::int16_t value)
{
    printText(con, itemLabels[item]);
    printText(con, integerText(value));
    newLine(con);
}

// Unlike printWholeItem this calls no newLine; the cursor stays where showTwoPlaces leaves it.
void printDecimalItem(Console& con, std::size_t item, Decimal value)
{
    printText(con, itemLabels[item]);
    showTwoPlaces(con, value, TwoPlaceForm::calculator);
}

void drawInputScreen(Console& con, const CalculatorState& in)
{
    clearScreen(con);
    placeCursor(con, 2, 0);
    printWholeItem(con, 1, in.maturityMonth);
    printWholeItem(con, 2, in.maturityDay);
    printWholeItem(con, 3, in.maturityYear);
    printDecimalItem(con, 4, in.couponYield);
    printWholeItem(con, 5, in.todayMonth);
    printWholeItem(con, 6, in.todayDay);
    printWholeItem(con, 7, in.todayYear);
    printDecimalItem(con, 8, in.marketYield);
    printLineAt(con, 10, 1, "");
    printText(con, "Enter Number 1-8 to Change");
    newLine(con);
    printText(con, "(c)alculate");
    newLine(con);
}

// The whole-number input a digit key changes, or none.
std::int16_t* wholeItem(CalculatorState& in, std::uint8_t key)
{
    switch (key) {
    case '1':
        return &in.maturityMonth;
    case '2':
        return &in.maturityDay;
    case '3':
        return &in.maturityYear;
    case '5':
        return &in.todayMonth;
    case '6':
        return &in.todayDay;
    case '7':
        return &in.todayYear;
    default:
        return nullptr;
    }
}

} // namespace

void runBondCalculator(Console& con, CalculatorState& inputs)
{
    setStartingInputs(inputs);
    for (;;) {
        drawInputScreen(con, inputs);
        const std::uint8_t key = waitKey(con);
        if (con.stopping || key == keyEscape) {
            return;
        }
        // Keys 4 and 8 give no pointer because their inputs are decimals, so they fall to the next
        // branch. A key that no branch takes just redraws the screen.
        if (std::int16_t* item = wholeItem(inputs, key)) {
            // Held in a local until the stop check has passed, so that an interrupted prompt
            // cannot replace the input.
            const std::int16_t value = promptInteger(con);
            if (con.stopping) {
                return;
            }
            *item = value;
        } else if (key == '4' || key == '8') {
            // The prompt leaves its destination alone unless a valid number
            // was typed, so a stop changes nothing.
            promptDecimal(con, key == '4' ? inputs.couponYield : inputs.marketYield);
            if (con.stopping) {
                return;
            }
        } else if (key == 'c') {
            // The wait at the end of this branch keeps the result readable, since the next pass
            // clears the screen. Its key is ignored, so Escape there leads back to the inputs and
            // not out of the calculator.
            placeCursor(con, 11, 0);
            calculateBond(con, inputs);
            printText(con, "");
            newLine(con);
            hideCursor(con);
            waitKey(con);
            if (con.stopping) {
                return;
            }
        } else if (key == 't') {
            printText(con, "Not Yet");
            newLine(con);
            waitKey(con);
            if (con.stopping) {
                return;
            }
        }
    }
}
