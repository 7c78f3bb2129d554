/*
 * Draws a graphics screen for four strategies: two rows of figures, their labels, two notes and
 * one bar each, then waits for a key and goes back to text mode. The figures come in read-only and
 * are copied to a working set, because drawing a bar strips the sign from its yield. The text
 * therefore has to be printed before the bars are drawn.
 */
#include "chart/accuracy_chart.h"

namespace {

constexpr std::int16_t baseline = 200;
constexpr std::int16_t barWidth = 25;
constexpr std::int16_t pixelsPerStep = 10;
constexpr std::uint8_t gainColour = 2;
constexpr std::uint8_t lossColour = 4;

// Where each strategy's label starts on row 18, under its bar.
constexpr std::array<std::int16_t, strategyCount> labelColumns{25, 37, 48, 60};

struct WorkingFigures {
    std::array<Decimal, strategyCount> endingValues{};
    std::array<Decimal, strategyCount> annualYields{};
};

// Two decimals, cut, right-aligned in 12 characters.
TextLine totalReturnField(Decimal endingValue)
{
    // Adding -100 leaves the gain on a starting value of 100: an ending value of 98.006 becomes
    // -1.994 and shows as -1.99.
    return decimalToText(decimalAdd(endingValue, fromStored(-10000000))).last(15).slice(0, 12);
}

// One decimal, cut, right-aligned in 12 characters.
TextLine annualYieldField(Decimal annualYield)
{
    return decimalToText(annualYield).last(16).slice(0, 12);
}

} // namespace

void drawAccuracyBar(Console& con, std::int16_t strategy, Decimal& annualYield, Decimal percentPerStep)
{
    // Strategies count from 1 and stand 96 pixels apart: strategy 1 fills x 212 to 236, strategy 4
    // fills x 500 to 524.
    const int x0 = 96 * strategy + 115;
    std::uint8_t colour = gainColour;
    if (annualYield.stored < 0) {
        colour = lossColour;
        annualYield = decimalNegate(annualYield);
    }
    // A whole percent a step divides exactly: the menu's chart counts the
    // yield's own integer part.
    const Decimal steps = decimalQuotient(annualYield, percentPerStep).value;
    // At one percent a step, a yield of 4.6 counts 4 steps and starts at 200 - 40 = 160. A yield
    // below one step still gets the baseline's own row, as the loop includes both ends.
    int top = baseline - pixelsPerStep * decimalIntegerPart(steps);
    top = top < 0 || top > baseline ? 0 : top; // past the top, or so large the integer part wrapped
    for (int y = top; y <= baseline; ++y) {
        for (int k = 1; k <= barWidth; ++k) {
            plotPixel(*con.pc, x0 + k, y, colour);
        }
    }
}

void showAccuracyChart(Console& con, const ChartFigures& figures)
{
    setScreenMode(con, VideoMode::graphics640x350);

    WorkingFigures working;
    for (std::size_t i = 0; i < strategyCount; ++i) {
        working.endingValues[i] = figures.strategies[i].endingValue;
        working.annualYields[i] = figures.strategies[i].annualYield;
    }

    placeCursor(con, 16, 5);
    printText(con, "Total Return  ");
    for (std::size_t i = 0; i < strategyCount; ++i) {
        printText(con, totalReturnField(working.endingValues[i]));
    }
    placeCursor(con, 17, 5);
    printText(con, "Annual Yield ");
    for (std::size_t i = 0; i < strategyCount; ++i) {
        printText(con, annualYieldField(working.annualYields[i]));
    }
    newLine(con);
    for (std::size_t i = 0; i < strategyCount; ++i) {
        placeCursor(con, 18, labelColumns[i]);
        printText(con, figures.strategies[i].label);
    }
    newLine(con);
    printLineAt(con, 20, 20, figures.periodNote);
    printLineAt(con, 21, 20, "Green is Positive - Red is Negative");

    for (std::int16_t i = 1; i <= static_cast<std::int16_t>(strategyCount); ++i) {
        drawAccuracyBar(con, i, working.annualYields[static_cast<std::size_t>(i - 1)], figures.percentPerStep);
    }

    waitKey(con);
    // When stopping, the screen is left in the graphics mode.
    if (con.stopping) {
        return;
    }
    setScreenMode(con, VideoMode::text80x25);
}
