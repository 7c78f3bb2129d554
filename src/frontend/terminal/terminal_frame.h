#pragma once
// The PC screen as the 80x25 cells sent to the terminal, and whether a new
// frame goes out cheaper after clearing the screen to its commonest blank.
// Plain data, free of the terminal library, so it can be checked without a
// terminal; colour pairs come from the part that talks to the terminal.

#include <array>
#include <cstddef>
#include <cstdint>

#include "pc/pc_model.h"

// One cell as it goes to the terminal: the glyph sent, its colour pair and
// its bold and reverse flags.
struct FrameCell {
    static constexpr std::uint8_t bold = 1;
    static constexpr std::uint8_t reverse = 2;

    wchar_t glyph = 0;
    short pair = 0;
    std::uint8_t flags = 0;
    bool operator==(const FrameCell&) const = default;
};

// The terminal's colour pair for a foreground and background (ANSI 0-15, or
// fixed colours 16-255), made on first use.
class ColourPairs {
public:
    virtual short pairFor(int foreground, int background) = 0;

protected:
    ~ColourPairs() = default;
};

// What the terminal can show.
struct TerminalLook {
    bool unicode = false; // the PC's glyphs, else their ASCII stand-ins
    int colourCount = 0;  // 256 (the PC's own), 16 (the theme's) or 8; 0 for none, with bold and reverse instead
};

class TerminalFrame {
public:
    static constexpr std::size_t cellCount = static_cast<std::size_t>(PcModel::rows * PcModel::columns);
    using Cells = std::array<FrameCell, cellCount>;

    // Draws the machine's screen as it stands, text or graphics.
    void draw(const PcModel& pc, const TerminalLook& look, ColourPairs& pairs);
    // Whether the frame goes out cheaper after a screen of its commonest
    // blank, which it then names. Never before a frame has been shown, as
    // what the terminal shows is not known.
    bool clearingPays(FrameCell& background) const;
    // Whether every cell of the row is the same, so a terminal one row short
    // loses nothing when it leaves the row out.
    bool rowIsUniform(int row) const;
    // The terminal now shows the frame.
    void markShown();

    const Cells& cells() const { return frame_; }
    const FrameCell& at(int row, int column) const
    {
        return frame_[static_cast<std::size_t>(row * PcModel::columns + column)];
    }

private:
    // The frame being drawn and the one the terminal shows.
    Cells frame_{};
    Cells shown_{};
    bool shownKnown_ = false;
};
