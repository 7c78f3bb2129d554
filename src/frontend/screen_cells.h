#pragma once
// How one cell of the PC screen becomes one cell of a modern terminal: the
// code page 437 glyph (or a plain ASCII stand-in), the PC colour as an ANSI
// colour, and a graphics cell reduced to four quarters. Pure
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

// PC colour 0-15 as the nearest entry of the 256-colour cube or grey ramp,
// which no theme changes: light blue 5555FF is 63, blue 0000AA 19.
int fixedColour(int pcColour);

struct TerminalColours {
    int foreground = 7; // ANSI colour, or a fixed one on 256 colours
    int background = 0;
    bool bold = false; // bright foreground on a terminal of 8 colours
};
// A text attribute (foreground in bits 0-3, background in bits 4-7) on a
// terminal of `colourCount` colours. With 256 or more the PC's own colours
// are sent as fixed ones; with 16 the theme's; with fewer the bright half of
// the background is dropped and a bright foreground becomes bold.
TerminalColours terminalColours(std::uint8_t attribute, int colourCount);

// A graphics cell as four quarters (4x7 pixels each), in the order upper
// left, upper right, lower left, lower right. A quarter takes a colour when
// that colour is in at least half its pixel columns and half its pixel rows
// (2 of 4 and 4 of 7); of several such colours the one with the most pixels,
// else black. Every quarter is decided alike, so a filled rectangle stays a
// rectangle, its edges within half a quarter of the pixels' edges.
struct CellQuarters {
    std::uint8_t colour[4]{};
};
CellQuarters cellQuarters(const PcModel& pc, int row, int column);

// How a graphics cell is drawn from its quarters. Where the rest is black the
// cell stands on the chart's black and its one colour is the foreground, so
// neighbouring cells of one colour share one look and a bright colour keeps
// its brightness on 8 colours; only two colours at once need a coloured
// background (a third takes the second's place). Halves and the full block
// where they do; the quadrant characters only where left and right differ.
// Without Unicode the cell is a '#' in its first colour.
struct BlockCell {
    char32_t glyph = U' ';
    std::uint8_t attribute = 15; // black cells are blanks in white on black
};
BlockCell blockCell(const CellQuarters& quarters, bool unicode);
