#include "frontend/screen_cells.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

TEST(ScreenCells, Cp437GlyphsAtTheirCodes)
{
    const struct {
        std::uint8_t code;
        char32_t glyph;
    } cases[] = {
        {0, U' '},   {1, U'☺'},   {13, U'♪'},  {31, U'▼'},  {32, U' '},       {65, U'A'},  {126, U'~'}, {127, U'⌂'},
        {128, U'Ç'}, {155, U'¢'}, {176, U'░'}, {177, U'▒'}, {178, U'\u2593'}, {179, U'│'}, {196, U'─'}, {205, U'═'},
        {219, U'█'}, {223, U'▀'}, {224, U'α'}, {227, U'π'}, {254, U'■'},      {255, U' '},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cp437ToUnicode(c.code), c.glyph) << "code " << int{c.code};
    }
}

TEST(ScreenCells, TypedGlyphsGoBackToTheirCodes)
{
    // Each glyph of the upper half appears once, so typing it finds its code.
    for (int code = 128; code < 255; ++code) {
        EXPECT_EQ(unicodeToCp437(cp437ToUnicode(static_cast<std::uint8_t>(code))), code);
    }
    EXPECT_EQ(unicodeToCp437(U'A'), 'A');
    EXPECT_EQ(unicodeToCp437(U'€'), 0);
    EXPECT_EQ(unicodeToCp437(U'\u263A'), 0); // control-code glyphs are not typed
}

TEST(ScreenCells, AsciiStandInsArePrintable)
{
    for (int code = 0; code < 256; ++code) {
        const char c = cp437ToAscii(static_cast<std::uint8_t>(code));
        EXPECT_TRUE(c >= 32 && c <= 126) << "code " << code;
    }
    const struct {
        std::uint8_t code;
        char ascii;
    } cases[] = {{0, ' '},   {65, 'A'},  {130, 'e'}, {178, '#'}, {179, '|'},
                 {196, '-'}, {218, '+'}, {219, '#'}, {255, ' '}};
    for (const auto& c : cases) {
        EXPECT_EQ(cp437ToAscii(c.code), c.ascii) << "code " << int{c.code};
    }
}

TEST(ScreenCells, PcColoursToAnsi)
{
    const int ansi[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
    for (int pc = 0; pc < 16; ++pc) {
        EXPECT_EQ(ansiColour(pc), ansi[pc]) << "PC colour " << pc;
    }
}

TEST(ScreenCells, AttributesOnSixteenAndEightColours)
{
    const struct {
        std::uint8_t attribute;
        int colourCount;
        int foreground;
        int background;
        bool bold;
    } cases[] = {
        {9, 16, 12, 0, false},                            // light blue on black
        {31, 16, 15, 4, false},                           // white on blue
        {63, 16, 15, 6, false},                           // white on cyan
        {0x9E, 16, 11, 12, false},                        // a bright background is kept
        {9, 8, 4, 0, true},                               // bright through bold
        {63, 8, 7, 6, true},       {0x9E, 8, 3, 4, true}, // and the bright background dropped
        {7, 8, 7, 0, false},
    };
    for (const auto& c : cases) {
        const TerminalColours got = terminalColours(c.attribute, c.colourCount);
        EXPECT_EQ(got.foreground, c.foreground) << "attribute " << int{c.attribute} << " on " << c.colourCount;
        EXPECT_EQ(got.background, c.background) << "attribute " << int{c.attribute} << " on " << c.colourCount;
        EXPECT_EQ(got.bold, c.bold) << "attribute " << int{c.attribute} << " on " << c.colourCount;
    }
}

class CellHalvesTest : public ::testing::Test {
protected:
    void SetUp() override { setVideoMode(*pc, VideoMode::graphics640x350); }
    void fill(int x0, int x1, int y0, int y1, std::uint8_t colour)
    {
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                plotPixel(*pc, x, y, colour);
            }
        }
    }
    std::unique_ptr<PcModel> pc = std::make_unique<PcModel>();
};

TEST_F(CellHalvesTest, BarReducedToHalfCells)
{
    // A bar as the accuracy chart draws it: x 212-236, y 160-200, in red.
    fill(212, 236, 160, 200, 4);
    const struct {
        int row;
        int column;
        int top;
        int bottom;
    } cases[] = {
        {10, 27, 0, 0},                 // above the bar
        {11, 27, 0, 4},                 // y 154-160 holds one red row of seven, y 161-167 all red
        {12, 27, 4, 4}, {14, 27, 4, 0}, // y 196-200 red (five of seven), below the baseline black
        {15, 27, 0, 0}, {12, 26, 4, 4}, // x 212-215: half the cell, a tie, goes to the colour
        {12, 29, 4, 4},                 // x 232-236: five of eight
        {12, 25, 0, 0}, {12, 30, 0, 0},
    };
    for (const auto& c : cases) {
        const CellHalves got = cellHalves(*pc, c.row, c.column);
        EXPECT_EQ(got.top, c.top) << "row " << c.row << " column " << c.column;
        EXPECT_EQ(got.bottom, c.bottom) << "row " << c.row << " column " << c.column;
    }
}

TEST_F(CellHalvesTest, MostPixelsWinAndBlackOnlyWithMore)
{
    fill(0, 2, 0, 6, 2); // three columns of eight: black keeps the half
    EXPECT_EQ(cellHalves(*pc, 0, 0).top, 0);
    fill(8, 10, 0, 6, 2); // green 21, red 14, black 21: the tie goes to green
    fill(11, 12, 0, 6, 4);
    EXPECT_EQ(cellHalves(*pc, 0, 1).top, 2);
    fill(16, 18, 7, 13, 2); // green 21, red 28: red
    fill(19, 22, 7, 13, 4);
    EXPECT_EQ(cellHalves(*pc, 0, 2).top, 0);
    EXPECT_EQ(cellHalves(*pc, 0, 2).bottom, 4);
}

TEST(ScreenCells, BlockCellsStandOnBlackWhereTheyCan)
{
    const struct {
        std::uint8_t top;
        std::uint8_t bottom;
        bool unicode;
        char32_t glyph;
        std::uint8_t attribute;
    } cases[] = {
        {0, 0, true, U' ', 15},        {4, 4, true, U'\u2588', 4},   {4, 0, true, U'\u2580', 4},
        {0, 2, true, U'\u2584', 2},    {12, 0, true, U'\u2580', 12}, // bright stays a foreground
        {4, 2, true, U'\u2580', 0x24}, {0, 0, false, U' ', 15},      {4, 2, false, U'#', 4},
        {0, 2, false, U'#', 2},
    };
    for (const auto& c : cases) {
        const BlockCell got = blockCell(CellHalves{c.top, c.bottom}, c.unicode);
        const auto where = "halves " + std::to_string(c.top) + "/" + std::to_string(c.bottom) +
                           (c.unicode ? " in Unicode" : " in ASCII");
        EXPECT_EQ(got.glyph, c.glyph) << where;
        EXPECT_EQ(got.attribute, c.attribute) << where;
    }
}

} // namespace
