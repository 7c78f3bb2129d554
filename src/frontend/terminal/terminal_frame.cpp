#include "frontend/terminal/terminal_frame.h"

#include "frontend/screen_cells.h"

namespace {

// Puts PC cells into a frame as a terminal of one look shows them.
struct Painter {
    TerminalFrame::Cells& cells;
    const TerminalLook& look;
    ColourPairs& pairs;

    void place(int row, int column, char32_t glyph, char ascii, std::uint8_t attribute)
    {
        FrameCell& cell = cells[static_cast<std::size_t>(row * PcModel::columns + column)];
        cell.glyph = look.unicode ? static_cast<wchar_t>(glyph) : static_cast<wchar_t>(ascii);
        cell.pair = 0;
        cell.flags = 0;
        if (look.colourCount != 0) {
            const TerminalColours colours = terminalColours(attribute, look.colourCount);
            cell.pair = pairs.pairFor(colours.foreground, colours.background);
            cell.flags = colours.bold ? FrameCell::bold : 0;
            return;
        }
        // No colours at all: the screens' own blue and the black stay plain,
        // so only what stands out on the PC (the highlight, a warning)
        // shows reversed.
        const int background = (attribute >> 4) & 7;
        if (background != 0 && background != 1) {
            cell.flags |= FrameCell::reverse;
        }
        if ((attribute & 8) != 0) {
            cell.flags |= FrameCell::bold;
        }
    }

    void placeCharacter(int row, int column, std::uint8_t character, std::uint8_t attribute)
    {
        place(row, column, cp437ToUnicode(character), cp437ToAscii(character), attribute);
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

void TerminalFrame::draw(const PcModel& pc, const TerminalLook& look, ColourPairs& pairs)
{
    Painter painter{frame_, look, pairs};
    if (pc.mode == VideoMode::graphics640x350) {
        painter.graphics(pc);
    } else {
        painter.text(pc);
    }
}

bool TerminalFrame::clearingPays(FrameCell& background) const
{
    if (!shownKnown_) {
        return false;
    }
    // The new frame's commonest blank, among the first few kinds of blank.
    constexpr int kinds = 8;
    FrameCell blanks[kinds];
    int counts[kinds]{};
    int known = 0;
    int changed = 0;
    for (std::size_t i = 0; i < frame_.size(); ++i) {
        const FrameCell& cell = frame_[i];
        changed += cell == shown_[i] ? 0 : 1;
        if (cell.glyph != L' ') {
            continue;
        }
        int k = 0;
        while (k < known && !(blanks[k] == cell)) {
            ++k;
        }
        if (k == known && known < kinds) {
            blanks[known++] = cell;
        }
        if (k < known) {
            ++counts[k];
        }
    }
    if (known == 0 || changed < static_cast<int>(frame_.size()) / 2) {
        return false;
    }
    int best = 0;
    for (int k = 1; k < known; ++k) {
        best = counts[k] > counts[best] ? k : best;
    }
    background = blanks[best];
    // After a screen of that blank, every other cell is written again,
    // changed or not; in return no row needs an erase (a move and an EL, six
    // bytes or so) for the blanks that changed.
    int keptCells = 0;
    int rowsToErase = 0;
    for (int row = 0; row < PcModel::rows; ++row) {
        bool erase = false;
        for (int column = 0; column < PcModel::columns; ++column) {
            const auto i = static_cast<std::size_t>(row * PcModel::columns + column);
            const bool same = frame_[i] == shown_[i];
            const bool blank = frame_[i] == background;
            keptCells += same && !blank ? 1 : 0;
            erase = erase || (!same && blank);
        }
        rowsToErase += erase ? 1 : 0;
    }
    constexpr int clearBytes = 7;
    return clearBytes + 2 * keptCells < 6 * rowsToErase;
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

void TerminalFrame::markShown()
{
    shown_ = frame_;
    shownKnown_ = true;
}
