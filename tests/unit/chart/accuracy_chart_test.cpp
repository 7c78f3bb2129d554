/*
 * Checks the bar chart of total returns and annual yields, both its text rows and every pixel of
 * its bars. The front end given to the program copies the screen whenever the chart waits for a
 * key, and the tests compare those copies after the chart has returned. A script of typed keys
 * ends each wait; with none left, the program is told to stop. The bars are also drawn one at a
 * time to check their height, their colour and what happens to the yield handed in.
 */
#include "chart/accuracy_chart.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/program_fixture.h"

namespace {

// Keeps the graphics screen as it stood at each wait: the chart leaves
// graphics mode once its key comes.
class GraphicsSnapshots : public ScriptFrontEnd {
public:
    // Filled by position, so the order of the fields matters to the braces that build it.
    struct Snapshot {
        VideoMode mode;
        decltype(PcModel::pixels) pixels;
        std::vector<std::string> rows;
        std::array<std::uint8_t, PcModel::rows * PcModel::columns> colours;
    };

    bool awaitKey(PcModel& pc) override
    {
        // The copy has to be taken before the base class supplies the key, since the chart goes on
        // as soon as it has one.
        Snapshot s{pc.mode, pc.pixels, {}, pc.graphicsColours};
        for (int r = 0; r < PcModel::rows; ++r) {
            s.rows.push_back(screenRow(pc, r));
        }
        snapshots.push_back(std::move(s));
        return ScriptFrontEnd::awaitKey(pc);
    }

    std::vector<Snapshot> snapshots;
};

// Both edges and the top row are inside the bar. The bottom is not kept, as every bar ends on row
// 200.
struct Bar {
    int left, right, top;
    std::uint8_t colour;
};

// Every pixel of the plane: the bars' rectangles in their colours, black
// everywhere else.
void expectOnlyBars(const GraphicsSnapshots::Snapshot& s, const std::vector<Bar>& bars)
{
    int wrong = 0;
    for (int y = 0; y < PcModel::pixelHeight; ++y) {
        for (int x = 0; x < PcModel::pixelWidth; ++x) {
            std::uint8_t expected = 0;
            for (const Bar& b : bars) {
                if (x >= b.left && x <= b.right && y >= b.top && y <= 200) {
                    expected = b.colour;
                }
            }
            // Counts every wrong pixel but reports only the first four, so a misplaced bar does
            // not print thousands of lines. The total is checked at the end.
            if (s.pixels[static_cast<std::size_t>(y * PcModel::pixelWidth + x)] != expected && ++wrong < 5) {
                ADD_FAILURE() << "pixel " << x << "," << y << " should be " << int(expected);
            }
        }
    }
    EXPECT_EQ(wrong, 0);
}

// The bars the accuracy chart draws from its own figures.
const std::vector<Bar> accuracyBars{
    {212, 236, 160, 4},
    {308, 332, 160, 4},
    {404, 428, 140, 4},
    {500, 524, 160, 2},
};

// The program is built on a reference to keys, so keys must be declared first: it is then
// constructed before the program and destroyed after it.
struct AccuracyChart : ::testing::Test {
    GraphicsSnapshots keys;
    std::unique_ptr<Program> program = std::make_unique<Program>(keys);

    void SetUp() override { setColour(program->console, 15, 1); }
};

TEST_F(AccuracyChart, DrawsTextRowsAndBars)
{
    keys.type("x");
    showAccuracyChart(program->console);
    ASSERT_EQ(keys.snapshots.size(), 1u);
    const auto& s = keys.snapshots[0];
    EXPECT_EQ(s.mode, VideoMode::graphics640x350);

    const std::string blank(80, ' ');
    std::vector<std::string> expected(25, blank);
    // Replaces as many characters as it puts in, which keeps each expected row 80 wide.
    auto put = [&](int r, int c, const std::string& t) { expected[r].replace(c, t.size(), t); };
    put(16, 5, "Total Return         -1.99       -1.99       -3.27        2.34");
    put(17, 5, "Annual Yield         -4.0        -4.0        -6.6         4.6");
    put(18, 25, "Model 1");
    put(18, 37, "Model 2");
    put(18, 48, "100% Bonds");
    put(18, 60, "100% Bills");
    put(20, 20, "Future Results Cover Only 6 Months, July 1 to January 1");
    put(21, 20, "Green is Positive - Red is Negative");
    for (int r = 0; r < 25; ++r) {
        std::string row = s.rows[static_cast<std::size_t>(r)];
        for (char& c : row) {
            c = c == '\0' ? ' ' : c; // cells without text
        }
        EXPECT_EQ(row, expected[static_cast<std::size_t>(r)]) << "row " << r;
    }
    // The decimal points line up, and the text shows in the attribute's
    // foreground, white.
    for (int c : {28, 40, 52, 64}) {
        EXPECT_EQ(s.rows[16][static_cast<std::size_t>(c)], '.');
        EXPECT_EQ(s.rows[17][static_cast<std::size_t>(c)], '.');
    }
    // The first letter of the totals row and the last letter of the colour note, which fills
    // columns 20 to 54. White is 15, from the attribute set in SetUp.
    EXPECT_EQ(s.colours[16 * 80 + 5], 15);
    EXPECT_EQ(s.colours[21 * 80 + 54], 15);

    expectOnlyBars(s, accuracyBars);
}

// Drawing a bar leaves its yield without the sign. If the chart passed its own stored figures to
// the drawing, a second visit would show the losses as green gains.
TEST_F(AccuracyChart, SecondVisitDrawsTheSameBars)
{
    keys.type("xy");
    showAccuracyChart(program->console);
    showAccuracyChart(program->console);
    ASSERT_EQ(keys.snapshots.size(), 2u);
    expectOnlyBars(keys.snapshots[1], accuracyBars);
    EXPECT_EQ(keys.snapshots[1].rows[17], keys.snapshots[0].rows[17]);
    EXPECT_EQ(accuracyFigures[2].annualYield, fromStored(-665000));
}

// The cursor starts away from home, so finding it at 0,0 shows that the chart moved it. The
// attribute is unchanged: 15 on 1 is 15 + 16 = 31.
TEST_F(AccuracyChart, ReturnsToTextModeWithPrintPositionHome)
{
    keys.type("q");
    placeCursor(program->console, 7, 9);
    showAccuracyChart(program->console);
    const Console& con = program->console;
    EXPECT_EQ(program->pc.mode, VideoMode::text80x25);
    EXPECT_EQ(con.printRow, 0);
    EXPECT_EQ(con.printColumn, 0);
    EXPECT_EQ(con.attribute, 31);
    EXPECT_EQ(keys.keysLeft(), 0u);
}

// The one snapshot shows that the chart was drawn before the wait that found no key.
TEST_F(AccuracyChart, StopLeavesWithoutActing)
{
    showAccuracyChart(program->console); // no key will come
    EXPECT_TRUE(program->console.stopping);
    EXPECT_EQ(keys.snapshots.size(), 1u);
}

// The yield is an in-out argument of the drawing, and yieldAfter is what it must hold then: the
// absolute value. Strategies run from 1, each bar 96 pixels to the right of the one before.
struct BarCase {
    std::int64_t yield;
    std::int16_t strategy;
    Bar bar;
    std::int64_t yieldAfter;
    std::int64_t percentPerStep = 100000; // 10 pixels a whole percent, as on the menu's chart
};

// Found by GoogleTest through the argument's namespace, so a failing case prints readable figures
// and not the bytes of the struct.
void PrintTo(const BarCase& c, std::ostream* os)
{
    *os << "strategy " << c.strategy << ", yield " << decimalToText(fromStored(c.yield)).trimmedLeft().view() << ", "
        << decimalToText(fromStored(c.percentPerStep)).trimmedLeft().view() << " % a step";
}

class AccuracyBar : public ::testing::TestWithParam<BarCase> {};

// Only the integer part of the absolute yield counts, and every bar holds
// the baseline row; zero counts as a gain.
TEST_P(AccuracyBar, CoversItsRectangle)
{
    const BarCase& c = GetParam();
    ScriptedProgram sp;
    setScreenMode(sp.con(), VideoMode::graphics640x350);
    Decimal yield = fromStored(c.yield);
    drawAccuracyBar(sp.con(), c.strategy, yield, fromStored(c.percentPerStep));
    EXPECT_EQ(yield, fromStored(c.yieldAfter));
    GraphicsSnapshots::Snapshot s{sp.pc().mode, sp.pc().pixels, {}, {}};
    expectOnlyBars(s, {c.bar});
}

// The top is 200 less 10 pixels for each whole step: -6.65 has 6 steps and a top of 140, while
// -0.07999 in steps of 0.02 has 3 and a top of 170. Anything under one step leaves the baseline
// row alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, AccuracyBar,
    ::testing::Values(BarCase{0, 1, {212, 236, 200, 2}, 0}, BarCase{99999, 2, {308, 332, 200, 2}, 99999},
                      BarCase{-50000, 4, {500, 524, 200, 4}, 50000}, BarCase{-665000, 3, {404, 428, 140, 4}, 665000},
                      BarCase{460000, 4, {500, 524, 160, 2}, 460000}, BarCase{1000000, 1, {212, 236, 100, 2}, 1000000},
                      // a backtest's scale: 0.34 in steps of 0.02 is 17 steps
                      BarCase{34000, 2, {308, 332, 30, 2}, 34000, 2000},
                      BarCase{-7999, 3, {404, 428, 170, 4}, 7999, 2000}),
    [](const auto& param) {
        // Test names may hold only letters, digits and underscores, so a minus sign is spelled
        // out. The names must also differ from one another.
        const BarCase& c = param.param;
        return "strategy" + std::to_string(c.strategy) + "_yield" + (c.yield < 0 ? "Minus" : "") +
               std::to_string(c.yield < 0 ? -c.yield : c.yield) + "_step" + std::to_string(c.percentPerStep);
    });

} // namespace

// A backtest's figures on the same screen: its labels, fields and note, and
// a bar too tall for the screen stopped at its top.
TEST_F(AccuracyChart, ShowsOtherFiguresOnTheSameLayout)
{
    keys.type("x");
    // Totals are what 100 has grown to, shown as the gain and cut, not rounded: 148.95826 becomes
    // 48.95. The yields are cut too, 21.15399 to 21.1.
    const ChartFigures figures{{{
                                   {"Model 1", fromStored(14895826), fromStored(1151959)},
                                   {"Model 2", fromStored(18990448), fromStored(2115399)},
                                   {"100% Bonds", fromStored(9000000), fromStored(-3512345)},
                                   {"100% Bills", fromStored(10000000), fromStored(0)},
                               }},
                               TextLine("Backtest Covers 51 Months, 2020-04-01 to 2024-12-01")};
    showAccuracyChart(program->console, figures);
    ASSERT_EQ(keys.snapshots.size(), 1u);
    const auto& s = keys.snapshots[0];
    const auto text = [&](int row, int column, std::size_t n) {
        return s.rows[static_cast<std::size_t>(row)].substr(static_cast<std::size_t>(column), n);
    };
    EXPECT_EQ(text(16, 5, 62), "Total Return         48.95       89.90      -10.00        0.00");
    EXPECT_EQ(text(17, 5, 61), "Annual Yield         11.5        21.1       -35.1         0.0");
    EXPECT_EQ(text(20, 20, 51), "Backtest Covers 51 Months, 2020-04-01 to 2024-12-01");
    // 11 whole percent reach up to row 90. 21 and 35 percent would need 210 and 350 pixels, so
    // both bars stop at row 0, and a yield of zero leaves a green line.
    expectOnlyBars(s, {{212, 236, 90, 2}, {308, 332, 0, 2}, {404, 428, 0, 4}, {500, 524, 200, 2}});
}
