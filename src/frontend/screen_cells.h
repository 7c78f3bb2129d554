#pragma once
// How one cell of the PC screen becomes one cell of a modern terminal: the
// code page 437 glyph (or a plain ASCII stand-in), the PC colour as an ANSI
// colour, and a graphics cell reduced to an upper and a lower half. Pure
// functions, so they can be checked without a terminal.

#include <cstdint>

#include "pc/pc_model.h"

// The Unicode glyph the PC showed for a character code; 0 and 255 are blanks.
char32_t cp437ToUnicode(std::uint8_t code);
// A printable ASCII character that looks most like the glyph.
char cp437ToAscii(std::uint8_t code);
// The code page 437 code for a typed character, or 0 when it has none.
std::uint8_t unicodeToCp437(char32_t glyph);

// PC colour 0-15 to ANSI colour 0-15 (the PC numbers blue 1, ANSI red 1).
int ansiColour(int pcColour);

struct TerminalColours {
    int foreground = 7; // ANSI colour
    int background = 0; // ANSI colour
    bool bold = false;  // bright foreground on a terminal of 8 colours
};
// A text attribute (foreground in bits 0-3, background in bits 4-7) on a
// terminal of `colourCount` colours. With fewer than 16 the bright half of
// the background is dropped and a bright foreground becomes bold.
TerminalColours terminalColours(std::uint8_t attribute, int colourCount);

// The colours (0-15) that cover most pixels of the upper (rows 0-6) and lower
// (rows 7-13) half of a graphics cell; a tie goes to a colour other than black.
struct CellHalves {
    std::uint8_t top = 0;
    std::uint8_t bottom = 0;
};
CellHalves cellHalves(const PcModel& pc, int row, int column);

// How a graphics cell is drawn from its halves. Where a half is black the
// cell stands on the chart's black and its one colour is the foreground
// (full, upper or lower half block), so neighbouring cells of one colour
// share one look and a bright colour keeps its brightness on 8 colours;
// only two colours at once need a coloured background. Without Unicode the
// cell is a '#' in its upper half's colour, or its lower half's.
struct BlockCell {
    char32_t glyph = U' ';
    std::uint8_t attribute = 15; // black cells are blanks in white on black
};
BlockCell blockCell(CellHalves halves, bool unicode);
