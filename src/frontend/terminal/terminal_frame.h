#pragma once
// The PC screen as the 80x25 cells sent to the terminal. Plain data, free of
// the terminal library, so it can be checked without a terminal.

#include <array>
#include <cstddef>
#include <cstdint>

#include "frontend/screen_cells.h"
#include "frontend/terminal/screen_writer.h"
#include "pc/pc_model.h"

// One cell as it goes to the terminal: the glyph sent and its look, the PC
// attribute as this terminal shows it (attributes that it shows alike are
// one look, so a frame compares by what shows).
using FrameCell = ScreenCell;

// What the terminal can show.
struct TerminalLook {
    bool unicode = false; // the PC's glyphs, else their ASCII stand-ins
    int colourCount = 0;  // 256 (the PC's own), 16 (the theme's) or 8; 0 for none, with bold and reverse instead
};

// How a look shows: its colours (on a terminal with colours) and flags.
struct LookColours {
    bool coloured = false;
    TerminalColours colours; // with bold for a bright foreground on 8 colours
    bool reverse = false;
};
LookColours lookColours(std::uint8_t look, const TerminalLook& terminal);

class TerminalFrame {
public:
    static constexpr std::size_t cellCount = static_cast<std::size_t>(PcModel::rows * PcModel::columns);
    using Cells = std::array<FrameCell, cellCount>;

    // Draws the machine's screen as it stands, text or graphics.
    void draw(const PcModel& pc, const TerminalLook& look);
    // Whether every cell of the row is the same, so a terminal one row short
    // loses nothing when it leaves the row out.
    bool rowIsUniform(int row) const;
    // The look of an attribute on the terminal last drawn for.
    std::uint16_t lookOf(std::uint8_t attribute) const { return lookOf_[attribute]; }
    // The look of the black around the screen on a larger terminal.
    std::uint16_t marginLook() const { return lookOf_[0x07]; }

    const Cells& cells() const { return frame_; }
    const FrameCell& at(int row, int column) const
    {
        return frame_[static_cast<std::size_t>(row * PcModel::columns + column)];
    }

private:
    Cells frame_{};
    // Each attribute's look on the terminal last drawn for.
    std::array<std::uint8_t, 256> lookOf_{};
    TerminalLook tableLook_{};
    bool tableMade_ = false;
};
