/*
 * Checks renderFrame and renderTextCell pixel by pixel against a synthetic font, and framePpm
 * against literal bytes. Tests write characters and attributes into the PcModel, or plot into it
 * in graphics mode, then render into a Frame and read it back. Text cells are 9 by 16 pixels in a
 * 720 by 400 frame, graphics cells 8 by 14 in 640 by 350.
 */
#include "frontend/window/frame_renderer.h"

#include <gtest/gtest.h>

#include <tuple>

namespace {

// A font where every glyph is blank but 'A' (a frame: top row, sides) and
// the full-width rows of 0xC4 and 0x41's twin 'B', so each pixel's source is
// known.
VgaFont testFont(int height)
{
    VgaFont font;
    font.height = height;
    font.rows.assign(256 * static_cast<std::size_t>(height), 0);
    // One byte holds the 8 pixels of a glyph row, and a glyph starts at byte code * height.
    auto set = [&](int code, int row, std::uint8_t bits) {
        font.rows[static_cast<std::size_t>(code * height + row)] = bits;
    };
    set('A', 0, 0xFF);
    for (int row = 1; row < height; ++row) {
        set('A', row, 0x81);
    }
    // 0xC0 and 0xDF are the ends of the range that reaches the ninth column, and 0xBF and 0xE0 lie
    // just outside it.
    for (int code : {0x41 + 1, 0xC4, 0xBF, 0xC0, 0xDF, 0xE0}) {
        set(code, 3, 0xFF); // a line across the glyph, its last pixel lit
    }
    return font;
}

constexpr std::uint32_t colour(int index)
{
    return vgaPalette[static_cast<std::size_t>(index)];
}

struct RendererTest : ::testing::Test {
    PcModel pc;
    VgaFont text = testFont(16);
    VgaFont graphics = testFont(14);
    // Shared by the renders of a test, so a later one has to overwrite what an earlier one drew.
    Frame frame;

    void render(bool cursorOn = false) { renderFrame(pc, text, graphics, cursorOn, frame); }
};

TEST_F(RendererTest, TextCellIsItsGlyphInItsColoursAndTheNinthColumnBackground)
{
    // The last row is 24, so row 25 takes the cursor off the screen.
    setCursor(pc, 25, 0);
    pc.video[cellOffset(2, 3)] = 'A';
    pc.video[cellOffset(2, 3) + 1] = 0x1E; // yellow on blue
    render();
    ASSERT_EQ(frame.width, 720);
    ASSERT_EQ(frame.height, 400);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 9; ++x) {
            // x = 8 is the ninth column. It stays background for 'A' even in row 0, where the
            // eighth pixel is lit.
            const bool on = x < 8 && (y == 0 || x == 0 || x == 7);
            EXPECT_EQ(frame.pixel(3 * 9 + x, 2 * 16 + y), on ? colour(14) : colour(1)) << x << "," << y;
        }
    }
    // The neighbours keep the power-on grey on black.
    EXPECT_EQ(frame.pixel(4 * 9, 2 * 16), colour(0));
    // x = 26 is the ninth column of the cell to the left.
    EXPECT_EQ(frame.pixel(3 * 9 - 1, 2 * 16), colour(0));
}

TEST_F(RendererTest, OnlyLineDrawingCharactersRunIntoTheNinthColumn)
{
    const struct {
        std::uint8_t code;
        bool ninthLit;
    } cases[] = {{0x42, false}, {0xBF, false}, {0xC0, true}, {0xC4, true}, {0xDF, true}, {0xE0, false}};
    setCursor(pc, 25, 0);
    for (const auto& c : cases) {
        pc.video[cellOffset(0, 0)] = c.code;
        pc.video[cellOffset(0, 0) + 1] = 0x4F; // white on red
        render();
        // Pixel 7 is lit for each code, which shows that the glyph was drawn; the ninth pixel then
        // tells the two groups apart.
        EXPECT_EQ(frame.pixel(7, 3), colour(15)) << int{c.code};
        EXPECT_EQ(frame.pixel(8, 3), c.ninthLit ? colour(15) : colour(4)) << int{c.code};
        EXPECT_EQ(frame.pixel(8, 4), colour(4)) << int{c.code}; // unlit row: background even for lines
    }
}

TEST_F(RendererTest, CursorIsAnUnderlineOfTwoRowsOnlyWhenShownAndInItsBlinkPhase)
{
    pc.video[cellOffset(5, 10) + 1] = 0x2C; // light red on green
    const struct {
        int row;
        bool blinkOn;
        bool underline;
    } cases[] = {{5, true, true}, {5, false, false}, {25, true, false}};
    // The second case follows a lit one in the same frame, so it also shows that the underline is
    // erased.
    for (const auto& c : cases) {
        setCursor(pc, c.row, 10);
        render(c.blinkOn);
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 9; ++x) {
                const bool lit = c.underline && y >= 14;
                // Cell (5, 10) starts at x = 10 * 9 = 90 and y = 5 * 16 = 80. The underline takes
                // its rows 14 and 15 across all 9 columns, in the foreground colour.
                EXPECT_EQ(frame.pixel(90 + x, 80 + y), lit ? colour(12) : colour(2))
                    << "row " << c.row << " blink " << c.blinkOn << " at " << x << "," << y;
            }
        }
    }
}

TEST_F(RendererTest, RedrawingTheCursorCellAloneGivesTheWholeFrameOfTheOtherPhase)
{
    // The last cell of the screen, x 711 to 719 and y 384 to 399, with a character that fills the
    // ninth column.
    pc.video[cellOffset(24, 79)] = 0xC4;
    pc.video[cellOffset(24, 79) + 1] = 0x71;
    setCursor(pc, 24, 79);
    for (const bool phase : {true, false}) {
        // Drawn in the opposite phase first, so that redrawing the single cell has something to
        // change.
        render(!phase);
        renderTextCell(pc, text, phase, pc.cursorRow, pc.cursorColumn, frame);
        Frame whole;
        renderFrame(pc, text, graphics, phase, whole);
        EXPECT_EQ(frame.rgb, whole.rgb) << "blink " << phase;
    }
}

TEST_F(RendererTest, GraphicsPixelsAndABarLandOnTheirExactPixels)
{
    setVideoMode(pc, VideoMode::graphics640x350);
    plotPixel(pc, 639, 349, 9);
    for (int y = 200; y < 300; ++y) { // a bar 20 pixels wide, rows 200..299
        for (int x = 40; x < 60; ++x) {
            plotPixel(pc, x, y, 10);
        }
    }
    render(true);
    ASSERT_EQ(frame.width, 640);
    ASSERT_EQ(frame.height, 350);
    EXPECT_EQ(frame.pixel(639, 349), colour(9));
    EXPECT_EQ(frame.pixel(638, 349), colour(0));
    // Two opposite corners of the bar, then one pixel beyond each of its four sides. The first
    // element names std::tuple and thereby gives the braced list its type.
    for (const auto& [x, y, inside] : {std::tuple{40, 200, true},
                                       {59, 299, true},
                                       {39, 200, false},
                                       {60, 250, false},
                                       {50, 199, false},
                                       {50, 300, false}}) {
        EXPECT_EQ(frame.pixel(x, y), inside ? colour(10) : colour(0)) << x << "," << y;
    }
    // No cursor in graphics mode, even in its blink phase.
    EXPECT_EQ(frame.pixel(0, 13), colour(0));
}

TEST_F(RendererTest, GraphicsCharacterReplacesItsCellIn8x14)
{
    setVideoMode(pc, VideoMode::graphics640x350);
    // Covers three cells across and two down, so the character's cell at (1, 1) has blue
    // neighbours.
    for (int y = 0; y < 28; ++y) {
        for (int x = 0; x < 24; ++x) {
            plotPixel(pc, x, y, 1); // blue under the text
        }
    }
    setCursor(pc, 1, 1);
    writeCharacterAttribute(pc, 'A', 0x0E);
    render();
    for (int y = 0; y < 14; ++y) {
        for (int x = 0; x < 8; ++x) {
            const bool on = y == 0 || x == 0 || x == 7;
            // Unlit pixels become 0, the background half of 0x0E, instead of keeping the blue
            // beneath.
            EXPECT_EQ(frame.pixel(8 + x, 14 + y), on ? colour(14) : colour(0)) << x << "," << y;
        }
    }
    EXPECT_EQ(frame.pixel(16, 14), colour(1)); // the next cell keeps its pixels
    EXPECT_EQ(frame.pixel(8, 13), colour(1));
}

TEST(FramePpm, HeaderThenRgbRows)
{
    Frame frame{2, 1, {1, 2, 3, 4, 5, 6}};
    const auto ppm = framePpm(frame);
    // The pixel bytes avoid 0, which would end the string built from this literal early.
    const std::string expected = "P6\n2 1\n255\n\x01\x02\x03\x04\x05\x06";
    EXPECT_EQ(std::string(ppm.begin(), ppm.end()), expected);
}

} // namespace
