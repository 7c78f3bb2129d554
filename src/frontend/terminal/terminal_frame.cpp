#include "frontend/terminal/terminal_frame.h"

#include "frontend/screen_cells.h"

namespace {

// The look that stands for an attribute: on 8 colours the bright half of
// the background goes; without colours only the flags are left.
std::uint8_t lookFor(std::uint8_t attribute, const TerminalLook& terminal)
{
    if (terminal.colourCount >= 16) {
        return attribute;
    }
    if (terminal.colourCount != 0) {
        return static_cast<std::uint8_t>(attribute & 0x7F);
    }
    // No colours at all: the screens' own blue and the black stay plain,
    // so only what stands out on the PC (the highlight, a warning) shows
    // reversed.
    const int background = (attribute >> 4) & 7;
    const bool reverse = background != 0 && background != 1;
    return static_cast<std::uint8_t>((reverse ? 0x70 : 0x07) | (attribute & 8));
}

// Puts PC cells into a frame as a terminal of one look shows them.
struct Painter {
    TerminalFrame::Cells& cells;
    const TerminalLook& look;
    const std::array<std::uint8_t, 256>& lookOf;

    void place(int row, int column, char32_t glyph, char ascii, std::uint8_t attribute)
    {
        FrameCell& cell = cells[static_cast<std::size_t>(row * PcModel::columns + column)];
        cell.glyph = look.unicode ? glyph : static_cast<char32_t>(ascii);
        cell.look = lookOf[attribute];
    }

    void placeCharacter(int row, int column, std::uint8_t character, std::uint8_t attribute)
    {
        FrameCell& cell = cells[static_cast<std::size_t>(row * PcModel::columns + column)];
        cell.glyph = look.unicode ? cp437ToUnicode(character) : static_cast<char32_t>(cp437ToAscii(character));
        cell.look = lookOf[attribute];
    }

    void text(const PcModel& pc)
    {
        for (int row = 0; row < PcModel::rows; ++row) {
            for (int column = 0; column < PcModel::columns; ++column) {
                placeCharacter(row, column, pc.characterAt(row, column), pc.attributeAt(row, column));
            }
        }
    }

    void graphics(const PcModel& pc)
    {
        for (int row = 0; row < PcModel::rows; ++row) {
            for (int column = 0; column < PcModel::columns; ++column) {
                const auto cell = static_cast<std::size_t>(row * PcModel::columns + column);
                const std::uint8_t character = pc.graphicsCharacters[cell];
                if (character != 0) {
                    // Text in graphics mode: its colour on the black screen.
                    placeCharacter(row, column, character, static_cast<std::uint8_t>(pc.graphicsColours[cell] & 15));
                    continue;
                }
                // Without Unicode the block is already its ASCII stand-in.
                const BlockCell block = blockCell(cellQuarters(pc, row, column), look.unicode);
                place(row, column, block.glyph, static_cast<char>(block.glyph), block.attribute);
            }
        }
    }
};

} // namespace

LookColours lookColours(std::uint8_t look, const TerminalLook& terminal)
{
    LookColours out;
    if (terminal.colourCount != 0) {
        out.coloured = true;
        out.colours = terminalColours(look, terminal.colourCount);
        return out;
    }
    out.colours.bold = (look & 8) != 0;
    out.reverse = (look & 0x70) == 0x70;
    return out;
}

void TerminalFrame::draw(const PcModel& pc, const TerminalLook& look)
{
    if (!tableMade_ || tableLook_.colourCount != look.colourCount) {
        for (int attribute = 0; attribute < 256; ++attribute) {
            lookOf_[static_cast<std::size_t>(attribute)] = lookFor(static_cast<std::uint8_t>(attribute), look);
        }
        tableLook_ = look;
        tableMade_ = true;
    }
    Painter painter{frame_, look, lookOf_};
    if (pc.mode == VideoMode::graphics640x350) {
        painter.graphics(pc);
    } else {
        painter.text(pc);
    }
}

bool TerminalFrame::rowIsUniform(int row) const
{
    for (int column = 1; column < PcModel::columns; ++column) {
        if (!(at(row, column) == at(row, 0))) {
            return false;
        }
    }
    return true;
}
