/*
 * Draws the PC model into a caller's Frame as packed RGB bytes. renderFrame() chooses by video
 * mode between text cells and a pixel plane with characters laid over it. Either path sizes the
 * frame first and then writes through put(), which checks no bounds, so the loops must stay within
 * the size just set. renderTextCell() can also be called alone on an existing frame, and so checks
 * the size and the cell itself.
 */
#include "frontend/window/frame_renderer.h"

#include <string>

namespace {

void put(Frame& frame, int x, int y, int colour)
{
    // The mask keeps the index within the 16 palette entries whatever the model holds.
    const std::uint32_t rgb = vgaPalette[static_cast<std::size_t>(colour & 15)];
    auto* p = frame.rgb.data() +
              (static_cast<std::size_t>(y) * static_cast<std::size_t>(frame.width) + static_cast<std::size_t>(x)) * 3;
    p[0] = static_cast<std::uint8_t>(rgb >> 16);
    p[1] = static_cast<std::uint8_t>(rgb >> 8);
    p[2] = static_cast<std::uint8_t>(rgb);
}

void resize(Frame& frame, int width, int height)
{
    frame.width = width;
    frame.height = height;
    // Old contents are not cleared; the callers overwrite them. At an unchanged size nothing is
    // reallocated.
    frame.rgb.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
}

constexpr int cellWidth = 9;
constexpr int cellHeight = 16;

void renderText(const PcModel& pc, const VgaFont& font, bool cursorOn, Frame& frame)
{
    resize(frame, textFrameWidth, textFrameHeight);
    for (int row = 0; row < PcModel::rows; ++row) {
        for (int column = 0; column < PcModel::columns; ++column) {
            renderTextCell(pc, font, cursorOn, row, column, frame);
        }
    }
}

void renderGraphics(const PcModel& pc, const VgaFont& font, Frame& frame)
{
    // The pixels go down first because the characters replace them cell by cell; in the other
    // order the pixels would wipe the text out.
    resize(frame, PcModel::pixelWidth, PcModel::pixelHeight);
    for (int y = 0; y < PcModel::pixelHeight; ++y) {
        for (int x = 0; x < PcModel::pixelWidth; ++x) {
            put(frame, x, y, pc.pixels[static_cast<std::size_t>(y * PcModel::pixelWidth + x)]);
        }
    }
    // A character written in this mode replaces its cell: glyph in its colour
    // on black, as the BIOS writes it.
    for (int row = 0; row < PcModel::rows; ++row) {
        for (int column = 0; column < PcModel::columns; ++column) {
            const auto cell = static_cast<std::size_t>(row * PcModel::columns + column);
            const std::uint8_t code = pc.graphicsCharacters[cell];
            // Code 0 marks a cell with no character, where the pixels stay visible.
            if (code == 0) {
                continue;
            }
            const std::uint8_t* glyph = font.glyph(code);
            for (int y = 0; y < PcModel::cellPixelHeight; ++y) {
                for (int x = 0; x < PcModel::cellPixelWidth; ++x) {
                    // The highest bit is the leftmost pixel: a glyph row of 0x81 lights columns 0
                    // and 7.
                    const bool on = (glyph[y] & (0x80 >> x)) != 0;
                    put(frame, column * PcModel::cellPixelWidth + x, row * PcModel::cellPixelHeight + y,
                        on ? pc.graphicsColours[cell] : 0);
                }
            }
        }
    }
}

} // namespace

void renderTextCell(const PcModel& pc, const VgaFont& font, bool cursorOn, int row, int column, Frame& frame)
{
    // A frame last drawn in graphics mode has another size, and text offsets would land on the
    // wrong pixels or outside it.
    if (frame.width != textFrameWidth || frame.height != textFrameHeight || row < 0 || row >= PcModel::rows ||
        column < 0 || column >= PcModel::columns) {
        return;
    }
    const std::uint8_t code = pc.characterAt(row, column);
    const std::uint8_t attribute = pc.attributeAt(row, column);
    // Attribute 0x1F gives foreground 15 on background 1. All four upper bits go to the
    // background, so none of them means blinking here.
    const int foreground = attribute & 15;
    const int background = attribute >> 4;
    // The line-drawing characters run on into the ninth column so their
    // lines join; every other glyph has a gap there.
    const bool lineDrawing = code >= 0xC0 && code <= 0xDF;
    const bool cursorCell = cursorOn && !pc.cursorHidden() && row == pc.cursorRow && column == pc.cursorColumn;
    const std::uint8_t* glyph = font.glyph(code);
    for (int y = 0; y < cellHeight; ++y) {
        const std::uint8_t bits = glyph[y];
        // The cursor is the bottom two rows, 14 and 15, across all nine columns in the cell's
        // foreground colour.
        const bool underline = cursorCell && y >= cellHeight - 2;
        const int py = row * cellHeight + y;
        for (int x = 0; x < cellWidth; ++x) {
            // The ninth column has no bit of its own; line-drawing characters repeat their eighth
            // pixel, bit 0.
            const bool on = x < 8 ? (bits & (0x80 >> x)) != 0 : lineDrawing && (bits & 1) != 0;
            put(frame, column * cellWidth + x, py, on || underline ? foreground : background);
        }
    }
}

void renderFrame(const PcModel& pc, const VgaFont& textFont, const VgaFont& graphicsFont, bool cursorOn, Frame& frame)
{
    if (pc.mode == VideoMode::text80x25) {
        renderText(pc, textFont, cursorOn, frame);
    } else {
        renderGraphics(pc, graphicsFont, frame);
    }
}

std::vector<std::uint8_t> framePpm(const Frame& frame)
{
    // The frame's bytes are already in P6 order, three per pixel and row by row, so they follow
    // the header unchanged.
    const std::string header = "P6\n" + std::to_string(frame.width) + " " + std::to_string(frame.height) + "\n255\n";
    std::vector<std::uint8_t> out(header.begin(), header.end());
    out.insert(out.end(), frame.rgb.begin(), frame.rgb.end());
    return out;
}
