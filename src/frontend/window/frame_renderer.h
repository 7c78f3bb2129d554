#pragma once
// The PC screen as a VGA showed it, as RGB pixels: text mode 720x400 in 9x16
// cells, mode 10h 640x350 with its characters in 8x14 glyphs. Pure, so a
// test can check a frame pixel by pixel; the window only copies it out.

#include <array>
#include <cstdint>
#include <vector>

#include "frontend/window/vga_font.h"
#include "pc/pc_model.h"

// The VGA's 16 colours as 0xRRGGBB.
inline constexpr std::array<std::uint32_t, 16> vgaPalette = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

struct Frame {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb; // width * height * 3, row by row

    std::uint32_t pixel(int x, int y) const
    {
        const auto* p =
            rgb.data() +
            (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
        return static_cast<std::uint32_t>(p[0]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 | p[2];
    }
};

inline constexpr int textFrameWidth = 720;
inline constexpr int textFrameHeight = 400;

// Draws the model into `frame` (resized as needed, so one frame can be
// reused). `textFont` must be 16 rows high, `graphicsFont` 14; `cursorOn` is
// the blink phase, the cursor showing only in text mode and when not hidden.
void renderFrame(const PcModel& pc, const VgaFont& textFont, const VgaFont& graphicsFont, bool cursorOn, Frame& frame);

// Redraws one text cell of a text frame already drawn (the cursor's, when
// only the blink changed).
void renderTextCell(const PcModel& pc, const VgaFont& textFont, bool cursorOn, int row, int column, Frame& frame);

// The frame as a binary PPM (P6) image, for tests that compare screenshots.
std::vector<std::uint8_t> framePpm(const Frame& frame);
