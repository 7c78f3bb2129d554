#include "frontend/terminal/terminal_frame.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

namespace {

short pairOf(int foreground, int background)
{
    return static_cast<short>(1 + foreground + 16 * background);
}

// Pairs numbered by their colours, so a cell's pair tells its colours back.
class NumberedPairs : public ColourPairs {
public:
    short pairFor(int foreground, int background) override { return pairOf(foreground, background); }
};

constexpr TerminalLook unicode16{true, 16};

class TerminalFrameTest : public ::testing::Test {
protected:
    void put(int row, int column, std::uint8_t character, std::uint8_t attribute)
    {
        setCursor(*pc, row, column);
        writeCharacterAttribute(*pc, character, attribute);
    }
    void fillCell(int row, int column, std::uint8_t top, std::uint8_t bottom)
    {
        for (int y = 0; y < PcModel::cellPixelHeight; ++y) {
            for (int x = 0; x < PcModel::cellPixelWidth; ++x) {
                plotPixel(*pc, column * PcModel::cellPixelWidth + x, row * PcModel::cellPixelHeight + y,
                          y < PcModel::cellPixelHeight / 2 ? top : bottom);
            }
        }
    }
    void draw(const TerminalLook& look = unicode16) { frame.draw(*pc, look, pairs); }

    std::unique_ptr<PcModel> pc = std::make_unique<PcModel>();
    NumberedPairs pairs;
    TerminalFrame frame;
};

struct ExpectedCell {
    int row;
    int column;
    wchar_t glyph;
    short pair;
    std::uint8_t flags;
};

void expectCells(const TerminalFrame& frame, const TerminalLook& look, std::initializer_list<ExpectedCell> cells)
{
    for (const ExpectedCell& c : cells) {
        const FrameCell& got = frame.at(c.row, c.column);
        const std::string where = "row " + std::to_string(c.row) + " column " + std::to_string(c.column) + ", " +
                                  (look.unicode ? "Unicode" : "ASCII") + " on " + std::to_string(look.colourCount) +
                                  " colours";
        EXPECT_EQ(static_cast<int>(got.glyph), static_cast<int>(c.glyph)) << where;
        EXPECT_EQ(got.pair, c.pair) << where;
        EXPECT_EQ(int{got.flags}, int{c.flags}) << where;
    }
}

TEST_F(TerminalFrameTest, TextCellsTakeGlyphAndColourFromTheScreen)
{
    put(0, 0, 'A', 0x1F);  // white on blue
    put(3, 10, 196, 0x4E); // a line in yellow on red
    put(24, 79, 1, 0x07);  // a face in the bottom right corner, light grey on black
    constexpr std::uint8_t bold = FrameCell::bold;
    constexpr std::uint8_t reverse = FrameCell::reverse;

    draw();
    expectCells(frame, unicode16,
                {{0, 0, L'A', pairOf(15, 4), 0},
                 {3, 10, L'─', pairOf(11, 1), 0},
                 {24, 79, L'☺', pairOf(7, 0), 0},
                 {0, 1, L' ', pairOf(7, 0), 0}});

    const TerminalLook ascii8{false, 8};
    draw(ascii8);
    expectCells(frame, ascii8,
                {{0, 0, L'A', pairOf(7, 4), bold}, {3, 10, L'-', pairOf(3, 1), bold}, {24, 79, L'o', pairOf(7, 0), 0}});

    // No colours: a background other than the screens' blue or black shows
    // reversed, a bright foreground bold. The menu's highlight (white on
    // cyan) so stands out from the entries (white on blue).
    put(9, 13, '1', 0x3F);
    const TerminalLook plain{true, 0};
    draw(plain);
    expectCells(frame, plain,
                {{0, 0, L'A', 0, bold},
                 {9, 13, L'1', 0, bold | reverse},
                 {3, 10, L'─', 0, bold | reverse},
                 {24, 79, L'☺', 0, 0}});
}

TEST_F(TerminalFrameTest, GraphicsCellsAsBlocksAndText)
{
    setVideoMode(*pc, VideoMode::graphics640x350);
    fillCell(0, 0, 12, 12); // all light red
    fillCell(0, 1, 2, 0);   // green above black
    fillCell(0, 2, 1, 4);   // blue above red
    put(0, 3, 'T', 0x1E);   // text keeps its foreground only, on black
    // Cell 0,4 stays black.

    draw();
    expectCells(frame, unicode16,
                {{0, 0, L'█', pairOf(9, 0), 0},
                 {0, 1, L'▀', pairOf(2, 0), 0},
                 {0, 2, L'▀', pairOf(4, 1), 0},
                 {0, 3, L'T', pairOf(11, 0), 0},
                 {0, 4, L' ', pairOf(15, 0), 0}});

    const TerminalLook ascii16{false, 16};
    draw(ascii16);
    expectCells(frame, ascii16,
                {{0, 0, L'#', pairOf(9, 0), 0},
                 {0, 1, L'#', pairOf(2, 0), 0},
                 {0, 2, L'#', pairOf(4, 0), 0},
                 {0, 3, L'T', pairOf(11, 0), 0}});
}

void writeText(PcModel& pc, int row, int column, std::string_view text, std::uint8_t attribute)
{
    for (char c : text) {
        setCursor(pc, row, column++);
        writeCharacterAttribute(pc, static_cast<std::uint8_t>(c), attribute);
    }
}

// Screens as the program shows them: a form in white on blue, a page of text
// in light grey on black, and a bar in black on light grey across the top.
void showForm(PcModel& pc)
{
    clearWindow(pc, 0x1F);
    for (int row = 2; row < 20; row += 2) {
        writeText(pc, row, 10, "1) Treasury Bond Models", 0x1F);
    }
}

void showPage(PcModel& pc)
{
    clearWindow(pc, 0x07);
    for (int row = 1; row < 25; row += 3) {
        writeText(pc, row, 0, "End-of-Month Yields", 0x07);
    }
}

void showBar(PcModel& pc)
{
    writeText(pc, 0, 0, std::string(PcModel::columns, ' '), 0x70);
}

TEST_F(TerminalFrameTest, ClearingFirstOnlyForAWholeNewScreen)
{
    FrameCell background;
    showForm(*pc);
    draw();
    EXPECT_FALSE(frame.clearingPays(background)) << "the first frame: what the terminal shows is not known";
    frame.markShown();

    put(2, 10, '2', 0x1F);
    draw();
    EXPECT_FALSE(frame.clearingPays(background)) << "one cell changed";
    frame.markShown();

    showPage(*pc);
    showBar(*pc);
    draw();
    ASSERT_TRUE(frame.clearingPays(background)) << "a whole new screen";
    EXPECT_EQ(background, (FrameCell{L' ', pairOf(7, 0), 0})) << "the page's blank, not the bar's";
    frame.markShown();

    draw();
    EXPECT_FALSE(frame.clearingPays(background)) << "the same screen again";

    // After a clear the bar would go out again.
    showForm(*pc);
    showBar(*pc);
    draw();
    EXPECT_FALSE(frame.clearingPays(background)) << "a new screen under the same bar";
    frame.markShown();

    // Wiping the screen leaves most cells as they were: row by row it goes,
    // in one write, though a clear would be shorter.
    clearWindow(*pc, 0x1F);
    draw();
    EXPECT_FALSE(frame.clearingPays(background)) << "the text wiped off the form";
}

TEST_F(TerminalFrameTest, TopRowUniformOnlyWhenOneCellRepeated)
{
    // A terminal one row short leaves the top row out only when nothing is
    // lost: a shade or a blank, the same glyph in the same colours all along.
    const struct {
        const char* name;
        int column;             // where a different cell goes, or -1
        std::uint8_t character; // that cell's
        std::uint8_t attribute;
        bool uniform;
    } cases[] = {
        {"a row of shade", -1, 0, 0, true},
        {"a letter at the end", 79, 'x', 0x19, false},
        {"another colour at the start", 0, 178, 0x1A, false},
        {"a blank in the shade", 40, ' ', 0x19, false},
    };
    for (const auto& c : cases) {
        for (int column = 0; column < PcModel::columns; ++column) {
            put(0, column, 178, 0x19);
        }
        if (c.column >= 0) {
            put(0, c.column, c.character, c.attribute);
        }
        draw();
        EXPECT_EQ(frame.rowIsUniform(0), c.uniform) << c.name;
    }
    setVideoMode(*pc, VideoMode::graphics640x350);
    draw();
    EXPECT_TRUE(frame.rowIsUniform(0)) << "a black graphics row";
    fillCell(0, 5, 4, 4);
    draw();
    EXPECT_FALSE(frame.rowIsUniform(0)) << "a graphics row with a block";
}

} // namespace
