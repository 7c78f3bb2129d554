/*
 * Checks that repainting only the changed text cells keeps a frame identical to one drawn from
 * scratch. One screen model, one frame and one record of the shown text pass through a list of
 * steps. Each step edits the model, has drawTextChanges patch the frame, then compares the
 * reported rectangles and the pixels with a full render. Steps build on the state left by the
 * earlier ones, so their order matters.
 */
#include "frontend/window/frame_changes.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Every code a glyph of its own, so a cell left undrawn shows.
VgaFont distinctFont()
{
    VgaFont font;
    font.height = 16;
    font.rows.resize(256 * 16);
    for (std::size_t code = 0; code < 256; ++code) {
        for (std::size_t row = 0; row < 16; ++row) {
            // The sum wraps to 8 bits. As 7 is odd, two different codes differ in every row of
            // their glyphs: code 37 gives 259 in row 0, stored as 3, while code 1 gives 7.
            font.rows[code * 16 + row] = static_cast<std::uint8_t>(code * 7 + row * 13);
        }
    }
    return font;
}

void putCell(PcModel& pc, int row, int column, std::uint8_t character, std::uint8_t attribute)
{
    pc.video[cellOffset(row, column)] = character;
    pc.video[cellOffset(row, column) + 1] = attribute;
}

std::string describe(const TextChanges& changes)
{
    std::string out;
    // Only the first count entries of rects are read; with none, the result is the empty string
    // that a step without changes expects.
    for (int i = 0; i < changes.count; ++i) {
        const FrameRect& r = changes.rects[static_cast<std::size_t>(i)];
        out += (out.empty() ? "" : " ") + std::to_string(r.x) + "," + std::to_string(r.y) + " " +
               std::to_string(r.width) + "x" + std::to_string(r.height);
    }
    return out;
}

// Step after step on one screen, each drawn from its changes alone: the frame
// is then pixel for pixel the frame drawn whole, and the changes are the
// rectangles of the cells that changed, rows across the same columns as one.
TEST(FrameChanges, DrawingOnlyTheChangedCellsGivesTheWholeFrame)
{
    const VgaFont font = distinctFont();
    const VgaFont graphics = font;
    PcModel pc;
    setCursor(pc, 5, 5);
    for (int column = 0; column < PcModel::columns; ++column) {
        putCell(pc, 10, column, static_cast<std::uint8_t>('a' + column % 26), 0x1F);
    }
    Frame frame;
    ShownText shown;
    // The full render and the note of what it shows must both come before the first step, since
    // changes are found against that record and patched into that frame.
    renderFrame(pc, font, graphics, true, frame);
    noteShownText(pc, true, shown);

    struct Step {
        const char* name;
        std::function<void(PcModel&)> change;
        bool cursorOn;
        const char* rects; // x,y widthxheight of each
    };
    const std::vector<Step> steps = {
        {"nothing", [](PcModel&) {}, true, ""},
        {"one character", [](PcModel& p) { putCell(p, 3, 7, 'X', 0x07); }, true, "63,48 9x16"},
        {"an attribute only", [](PcModel& p) { p.video[cellOffset(3, 7) + 1] = 0x3F; }, true, "63,48 9x16"},
        {"a highlight moved across a row's middle",
         [](PcModel& p) {
             // Cells are 9 by 16 pixels, so columns 20 to 59 of row 10 give x 180, y 160 and width
             // 40 * 9 = 360.
             for (int column = 20; column < 60; ++column) {
                 p.video[cellOffset(10, column) + 1] = 0x3F;
             }
         },
         true, "180,160 360x16"},
        {"two rows across the same columns, and a third apart",
         [](PcModel& p) {
             for (int row : {14, 15}) {
                 for (int column = 0; column < PcModel::columns; ++column) {
                     putCell(p, row, column, '#', 0x1E);
                 }
             }
             // This lone cell shares no columns span with the two full rows, so it stays a
             // rectangle of its own at 79 * 9 = 711, 20 * 16 = 320.
             putCell(p, 20, 79, '!', 0x4F);
         },
         true, "0,224 720x32 711,320 9x16"},
        {"the cursor moved", [](PcModel& p) { setCursor(p, 6, 8); }, true, "45,80 9x16 72,96 9x16"},
        {"the blink's dark phase", [](PcModel&) {}, false, "72,96 9x16"},
        {"the blink's light phase", [](PcModel&) {}, true, "72,96 9x16"},
        {"the cursor hidden", [](PcModel& p) { setCursor(p, 25, 0); }, true, "72,96 9x16"},
        {"a character where the cursor was, the cursor back",
         [](PcModel& p) {
             putCell(p, 6, 8, 'Z', 0x07);
             // The new character in column 8 and the cursor in column 9 are neighbours, so they
             // merge into one rectangle two cells wide.
             setCursor(p, 6, 9);
         },
         true, "72,96 18x16"},
    };
    for (const Step& step : steps) {
        step.change(pc);
        const TextChanges changes = drawTextChanges(pc, font, step.cursorOn, shown, frame);
        EXPECT_EQ(describe(changes), step.rects) << step.name;
        // A fresh frame for each step, so no pixels from an earlier step can hide a difference.
        Frame whole;
        renderFrame(pc, font, graphics, step.cursorOn, whole);
        EXPECT_EQ(frame.rgb, whole.rgb) << step.name;
    }
}

} // namespace
