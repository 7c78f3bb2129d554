#include "frontend/terminal/terminal_frame.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

namespace {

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
    void draw(const TerminalLook& look = unicode16) { frame.draw(*pc, look); }

    std::unique_ptr<PcModel> pc = std::make_unique<PcModel>();
    TerminalFrame frame;
};

// A cell's colours (ANSI or fixed) and its bold and reverse flags, or for
// no colours at all the flags alone.
struct ExpectedCell {
    int row;
    int column;
    char32_t glyph;
    int foreground;
    int background;
    bool bold = false;
    bool reverse = false;
};

void expectCells(const TerminalFrame& frame, const TerminalLook& look, std::initializer_list<ExpectedCell> cells)
{
    for (const ExpectedCell& c : cells) {
        const FrameCell& got = frame.at(c.row, c.column);
        const std::string where = "row " + std::to_string(c.row) + " column " + std::to_string(c.column) + ", " +
                                  (look.unicode ? "Unicode" : "ASCII") + " on " + std::to_string(look.colourCount) +
                                  " colours";
        const LookColours shown = lookColours(static_cast<std::uint8_t>(got.look), look);
        EXPECT_EQ(static_cast<int>(got.glyph), static_cast<int>(c.glyph)) << where;
        if (look.colourCount != 0) {
            EXPECT_EQ(shown.colours.foreground, c.foreground) << where;
            EXPECT_EQ(shown.colours.background, c.background) << where;
        }
        EXPECT_EQ(shown.colours.bold, c.bold) << where;
        EXPECT_EQ(shown.reverse, c.reverse) << where;
    }
}

TEST_F(TerminalFrameTest, TextCellsTakeGlyphAndColourFromTheScreen)
{
    put(0, 0, 'A', 0x1F);  // white on blue
    put(3, 10, 196, 0x4E); // a line in yellow on red
    put(24, 79, 1, 0x07);  // a face in the bottom right corner, light grey on black
    draw();
    expectCells(frame, unicode16,
                {{0, 0, U'A', 15, 4}, {3, 10, U'─', 11, 1}, {24, 79, U'☺', 7, 0}, {0, 1, U' ', 7, 0}});

    const TerminalLook ascii8{false, 8};
    draw(ascii8);
    expectCells(frame, ascii8, {{0, 0, U'A', 7, 4, true}, {3, 10, U'-', 3, 1, true}, {24, 79, U'o', 7, 0}});

    // No colours: a background other than the screens' blue or black shows
    // reversed, a bright foreground bold. The menu's highlight (white on
    // cyan) so stands out from the entries (white on blue).
    put(9, 13, '1', 0x3F);
    const TerminalLook plain{true, 0};
    draw(plain);
    expectCells(frame, plain,
                {{0, 0, U'A', 0, 0, true},
                 {9, 13, U'1', 0, 0, true, true},
                 {3, 10, U'─', 0, 0, true, true},
                 {24, 79, U'☺', 0, 0}});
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
                {{0, 0, U'█', 9, 0}, {0, 1, U'▀', 2, 0}, {0, 2, U'▀', 4, 1}, {0, 3, U'T', 11, 0}, {0, 4, U' ', 15, 0}});

    const TerminalLook ascii16{false, 16};
    draw(ascii16);
    expectCells(frame, ascii16, {{0, 0, U'#', 9, 0}, {0, 1, U'#', 2, 0}, {0, 2, U'#', 4, 0}, {0, 3, U'T', 11, 0}});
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
