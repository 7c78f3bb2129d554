#pragma once
// What a key changed on a text screen, as the window needs it: the window
// keeps what it last showed (the cells and the cursor) and, at the next
// picture, draws and pushes only the rectangles of cells that differ, as a
// blink redraws only the cursor's cell. Pure, so a test can check that the
// frame drawn from the changes alone is the frame drawn whole.

#include <array>
#include <cstdint>

#include "frontend/window/frame_renderer.h"
#include "pc/pc_model.h"

// A rectangle of frame pixels.
struct FrameRect {
    int x = 0, y = 0, width = 0, height = 0;
};

// The cells and the cursor of the text screen last shown.
struct ShownText {
    bool valid = false; // false: nothing shown yet, or not a text screen
    std::array<std::uint8_t, PcModel::visibleBytes> cells{};
    bool cursorShown = false;
    int cursorRow = 0;
    int cursorColumn = 0;
};

// The changed cells, at most one rectangle for each row: a run of rows whose
// changes span the same columns is one rectangle.
struct TextChanges {
    std::array<FrameRect, PcModel::rows> rects{};
    int count = 0;
};

// What the text screen was when it was shown whole, with the cursor's phase.
void noteShownText(const PcModel& pc, bool cursorOn, ShownText& shown);

// The cells of `pc` that differ from `shown` (a character, an attribute, or
// the cursor's old and new cells where it moved, showed or hid), drawn into
// `frame` (a text frame drawn before from `shown`), and `shown` brought up to
// `pc`; what changed, in frame pixels.
TextChanges drawTextChanges(const PcModel& pc, const VgaFont& textFont, bool cursorOn, ShownText& shown,
                            Frame& frame);
