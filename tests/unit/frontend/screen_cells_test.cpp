#include "frontend/screen_cells.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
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

TEST(ScreenCells, FixedColoursAreTheNearestOfTheCubeAndGreys)
{
    // The PC's colours as RGB, against every entry 16-255 of the 256-colour
    // palette as xterm defines it.
    const int pcRgb[16][3] = {{0, 0, 0},     {0, 0, 170},    {0, 170, 0},    {0, 170, 170},
                              {170, 0, 0},   {170, 0, 170},  {170, 85, 0},   {170, 170, 170},
                              {85, 85, 85},  {85, 85, 255},  {85, 255, 85},  {85, 255, 255},
                              {255, 85, 85}, {255, 85, 255}, {255, 255, 85}, {255, 255, 255}};
    const auto rgbOf = [](int index, int(&rgb)[3]) {
        if (index >= 232) {
            rgb[0] = rgb[1] = rgb[2] = 8 + 10 * (index - 232);
            return;
        }
        const int levels[6] = {0, 95, 135, 175, 215, 255};
        const int cube = index - 16;
        rgb[0] = levels[cube / 36];
        rgb[1] = levels[cube / 6 % 6];
        rgb[2] = levels[cube % 6];
    };
    for (int pc = 0; pc < 16; ++pc) {
        int best = 16;
        int bestDistance = 1 << 30;
        for (int index = 16; index < 256; ++index) {
            int rgb[3];
            rgbOf(index, rgb);
            int distance = 0;
            for (int k = 0; k < 3; ++k) {
                distance += (rgb[k] - pcRgb[pc][k]) * (rgb[k] - pcRgb[pc][k]);
            }
            if (distance < bestDistance) {
                best = index;
                bestDistance = distance;
            }
        }
        EXPECT_EQ(fixedColour(pc), best) << "PC colour " << pc;
    }
    EXPECT_EQ(fixedColour(9), 63);
    EXPECT_EQ(fixedColour(1), 19);
    EXPECT_EQ(fixedColour(3), 37);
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
        {9, 16, 12, 0, false},                              // light blue on black
        {31, 16, 15, 4, false},                             // white on blue
        {63, 16, 15, 6, false},                             // white on cyan
        {0x9E, 16, 11, 12, false},                          // a bright background is kept
        {9, 8, 4, 0, true},                                 // bright through bold
        {63, 8, 7, 6, true},       {0x9E, 8, 3, 4, true},   // and the bright background dropped
        {7, 8, 7, 0, false},       {9, 256, 63, 16, false}, // fixed colours, bright without bold
        {31, 256, 231, 19, false}, {63, 256, 231, 37, false}, {0x9E, 256, 227, 63, false},
    };
    for (const auto& c : cases) {
        const TerminalColours got = terminalColours(c.attribute, c.colourCount);
        EXPECT_EQ(got.foreground, c.foreground) << "attribute " << int{c.attribute} << " on " << c.colourCount;
        EXPECT_EQ(got.background, c.background) << "attribute " << int{c.attribute} << " on " << c.colourCount;
        EXPECT_EQ(got.bold, c.bold) << "attribute " << int{c.attribute} << " on " << c.colourCount;
    }
}

class CellQuartersTest : public ::testing::Test {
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

TEST_F(CellQuartersTest, BarReducedToQuarters)
{
    // A bar as the accuracy chart draws it: x 212-236, y 160-200, in red.
    // Quarters: upper left, upper right, lower left, lower right.
    fill(212, 236, 160, 200, 4);
    const struct {
        int row;
        int column;
        std::array<int, 4> quarters;
    } cases[] = {
        {10, 27, {0, 0, 0, 0}},                         // above the bar
        {11, 27, {0, 0, 4, 4}},                         // y 154-160 holds one red row of seven, y 161-167 all red
        {12, 27, {4, 4, 4, 4}}, {14, 27, {4, 4, 0, 0}}, // y 196-200 red (five of seven), below the baseline black
        {15, 27, {0, 0, 0, 0}}, {12, 26, {0, 4, 0, 4}}, // x 212-215: the right half only
        {14, 26, {0, 4, 0, 0}},                         // the bar's corner: no foot narrower than the bar
        {11, 26, {0, 0, 0, 4}}, {12, 29, {4, 0, 4, 0}}, // x 232-236: the left half, and one of four columns
        {14, 29, {4, 0, 0, 0}}, {12, 25, {0, 0, 0, 0}}, {12, 30, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        const CellQuarters got = cellQuarters(*pc, c.row, c.column);
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(got.colour[i], c.quarters[i]) << "row " << c.row << " column " << c.column << " quarter " << i;
        }
    }
}

TEST_F(CellQuartersTest, RectanglesStayRectangles)
{
    // Any filled rectangle: its lit quarters are one rectangle, the same
    // columns on every row, each edge within one cell column (8 pixels) and
    // half a row (7 pixels) of the pixels' edge.
    const struct {
        int x0, x1, y0, y1;
    } cases[] = {
        {212, 236, 160, 200}, {308, 332, 140, 200}, {500, 524, 154, 200}, {0, 639, 0, 349},
        {3, 12, 5, 30},       {101, 102, 40, 43},   {17, 60, 13, 14},     {8, 15, 7, 13},
    };
    for (const auto& c : cases) {
        pc = std::make_unique<PcModel>();
        SetUp();
        fill(c.x0, c.x1, c.y0, c.y1, 2);
        int left = 1000;
        int right = -1;
        int top = 1000;
        int bottom = -1;
        int lit = 0;
        for (int row = 0; row < PcModel::rows; ++row) {
            for (int column = 0; column < PcModel::columns; ++column) {
                const CellQuarters q = cellQuarters(*pc, row, column);
                for (int i = 0; i < 4; ++i) {
                    if (q.colour[i] == 0) {
                        continue;
                    }
                    EXPECT_EQ(q.colour[i], 2);
                    const int x = column * 2 + i % 2;
                    const int y = row * 2 + i / 2;
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                    ++lit;
                }
            }
        }
        const auto where = "rectangle x " + std::to_string(c.x0) + "-" + std::to_string(c.x1) + ", y " +
                           std::to_string(c.y0) + "-" + std::to_string(c.y1);
        if (right < 0) {
            // Too small for any quarter: no more than half a quarter either way.
            EXPECT_TRUE(c.x1 - c.x0 < 4 || c.y1 - c.y0 < 7) << where;
            continue;
        }
        EXPECT_EQ(lit, (right - left + 1) * (bottom - top + 1)) << where << ": not solid";
        EXPECT_LE(std::abs(left * 4 - c.x0), 8) << where;
        EXPECT_LE(std::abs((right + 1) * 4 - (c.x1 + 1)), 8) << where;
        EXPECT_LE(std::abs(top * 7 - c.y0), 7) << where;
        EXPECT_LE(std::abs((bottom + 1) * 7 - (c.y1 + 1)), 7) << where;
    }
}

TEST_F(CellQuartersTest, ColourInHalfTheColumnsAndRowsTakesTheQuarter)
{
    fill(0, 2, 0, 6, 2); // three columns of four: green; the right quarter none
    EXPECT_EQ(cellQuarters(*pc, 0, 0).colour[0], 2);
    EXPECT_EQ(cellQuarters(*pc, 0, 0).colour[1], 0);
    fill(8, 10, 0, 6, 2); // green three columns, red one: green; red's one column alone stays black
    fill(11, 12, 0, 6, 4);
    EXPECT_EQ(cellQuarters(*pc, 0, 1).colour[0], 2);
    EXPECT_EQ(cellQuarters(*pc, 0, 1).colour[1], 0);
    fill(16, 18, 7, 13, 2); // lower quarters: green, then red
    fill(19, 22, 7, 13, 4);
    EXPECT_EQ(cellQuarters(*pc, 0, 2).colour[0], 0);
    EXPECT_EQ(cellQuarters(*pc, 0, 2).colour[2], 2);
    EXPECT_EQ(cellQuarters(*pc, 0, 2).colour[3], 4);
    fill(24, 27, 0, 2, 2); // three rows of seven are not enough, four are
    fill(28, 31, 0, 3, 2);
    EXPECT_EQ(cellQuarters(*pc, 0, 3).colour[0], 0);
    EXPECT_EQ(cellQuarters(*pc, 0, 3).colour[1], 2);
    fill(32, 33, 0, 6, 2); // both cover the quarter: the one with more pixels
    fill(34, 35, 0, 3, 4);
    EXPECT_EQ(cellQuarters(*pc, 0, 4).colour[0], 2);
}

TEST(ScreenCells, BlockCellsStandOnBlackWhereTheyCan)
{
    const struct {
        CellQuarters quarters;
        bool unicode;
        char32_t glyph;
        std::uint8_t attribute;
    } cases[] = {
        {{{0, 0, 0, 0}}, true, U' ', 15},        {{{4, 4, 4, 4}}, true, U'\u2588', 4},
        {{{4, 4, 0, 0}}, true, U'\u2580', 4},    {{{0, 0, 2, 2}}, true, U'\u2584', 2},
        {{{12, 12, 0, 0}}, true, U'\u2580', 12},                                       // bright stays a foreground
        {{{4, 4, 2, 2}}, true, U'\u2580', 0x24}, {{{0, 4, 0, 4}}, true, U'\u2590', 4}, // a bar's left edge
        {{{4, 0, 4, 0}}, true, U'\u258C', 4},                                          // its right edge
        {{{0, 4, 0, 0}}, true, U'\u259D', 4},                                          // and its corners
        {{{0, 0, 0, 4}}, true, U'\u2597', 4},    {{{4, 0, 0, 0}}, true, U'\u2598', 4},
        {{{0, 0, 4, 0}}, true, U'\u2596', 4},    {{{4, 4, 4, 0}}, true, U'\u259B', 4},
        {{{0, 4, 4, 4}}, true, U'\u259F', 4},    {{{4, 0, 0, 4}}, true, U'\u259A', 4},
        {{{4, 2, 0, 2}}, true, U'\u2598', 0x24}, // a third colour (black) takes the second's place
        {{{0, 0, 0, 0}}, false, U' ', 15},       {{{4, 4, 2, 2}}, false, U'#', 4},
        {{{0, 0, 0, 2}}, false, U'#', 2},
    };
    for (const auto& c : cases) {
        const BlockCell got = blockCell(c.quarters, c.unicode);
        std::string where = "quarters";
        for (const std::uint8_t q : c.quarters.colour) {
            where += " " + std::to_string(q);
        }
        where += c.unicode ? " in Unicode" : " in ASCII";
        EXPECT_EQ(got.glyph, c.glyph) << where;
        EXPECT_EQ(got.attribute, c.attribute) << where;
    }
}

} // namespace
