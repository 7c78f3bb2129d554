#include "frontend/screen_cells.h"

#include <array>

namespace {

// The glyphs of codes 1-31, 127 and 128-255 as the PC's character generator
// drew them. Code 0 and code 255 (a no-break space) are shown as blanks.
constexpr char32_t lowGlyphs[] = U" ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼";
constexpr char32_t highGlyphs[] = U"ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒáíóúñÑªº¿⌐¬½¼¡«»"
                                  U"░▒▓│┤╡╢╖╕╣║╗╝╜╛┐└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"
                                  U"αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■ ";
static_assert(sizeof lowGlyphs / sizeof lowGlyphs[0] == 33);
static_assert(sizeof highGlyphs / sizeof highGlyphs[0] == 129);

// The same ranges in ASCII: accents dropped, lines as - | + and blocks as #.
constexpr char lowAscii[] = " oo*****o*o*****><|!PS-|^v><L-^v";
constexpr char highAscii[] = "CueaaaaceeeiiiAAEaAooouuyOUcLYPfaiounNao?--22!<>"
                             "###|++++++|+++++++++-++++++++=+++++++++++++#####"
                             "aBGpSsutFOOd8fen=+><()/~o..vn2# ";
static_assert(sizeof lowAscii == 33);
static_assert(sizeof highAscii == 129);

constexpr std::array<int, 16> pcToAnsi{0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};

} // namespace

char32_t cp437ToUnicode(std::uint8_t code)
{
    if (code < 32) {
        return lowGlyphs[code];
    }
    if (code == 127) {
        return U'⌂';
    }
    if (code >= 128) {
        return highGlyphs[code - 128];
    }
    return static_cast<char32_t>(code);
}

char cp437ToAscii(std::uint8_t code)
{
    if (code < 32) {
        return lowAscii[code];
    }
    if (code == 127) {
        return '^';
    }
    if (code >= 128) {
        return highAscii[code - 128];
    }
    return static_cast<char>(code);
}

std::uint8_t unicodeToCp437(char32_t glyph)
{
    if (glyph >= 32 && glyph < 127) {
        return static_cast<std::uint8_t>(glyph);
    }
    // Typed text never needs the control-code glyphs; only the upper half.
    for (int code = 128; code < 255; ++code) {
        if (highGlyphs[code - 128] == glyph) {
            return static_cast<std::uint8_t>(code);
        }
    }
    return 0;
}

int ansiColour(int pcColour)
{
    return pcToAnsi[static_cast<std::size_t>(pcColour & 15)];
}

TerminalColours terminalColours(std::uint8_t attribute, int colourCount)
{
    const int foreground = attribute & 15;
    const int background = (attribute >> 4) & 15;
    TerminalColours out;
    if (colourCount >= 16) {
        out.foreground = ansiColour(foreground);
        out.background = ansiColour(background);
    } else {
        out.foreground = ansiColour(foreground & 7);
        out.background = ansiColour(background & 7);
        out.bold = (foreground & 8) != 0;
    }
    return out;
}

CellHalves cellHalves(const PcModel& pc, int row, int column)
{
    constexpr int halfHeight = PcModel::cellPixelHeight / 2;
    const auto dominant = [&](int firstPixelRow) {
        std::array<int, 16> counts{};
        for (int y = firstPixelRow; y < firstPixelRow + halfHeight; ++y) {
            for (int x = column * PcModel::cellPixelWidth; x < (column + 1) * PcModel::cellPixelWidth; ++x) {
                ++counts[pixelAt(pc, x, y) & 15];
            }
        }
        // Black wins only when it covers strictly more than any colour.
        std::size_t best = 0;
        for (std::size_t colour = 1; colour < counts.size(); ++colour) {
            if (counts[colour] > 0 && counts[colour] >= counts[best] && (best == 0 || counts[colour] > counts[best])) {
                best = colour;
            }
        }
        return static_cast<std::uint8_t>(best);
    };
    const int top = row * PcModel::cellPixelHeight;
    return CellHalves{dominant(top), dominant(top + halfHeight)};
}

BlockCell blockCell(CellHalves halves, bool unicode)
{
    const std::uint8_t top = halves.top & 15;
    const std::uint8_t bottom = halves.bottom & 15;
    if (top == 0 && bottom == 0) {
        return BlockCell{};
    }
    if (!unicode) {
        return BlockCell{U'#', top != 0 ? top : bottom};
    }
    if (top == bottom) {
        return BlockCell{U'\u2588', top};
    }
    if (bottom == 0) {
        return BlockCell{U'\u2580', top};
    }
    if (top == 0) {
        return BlockCell{U'\u2584', bottom};
    }
    return BlockCell{U'\u2580', static_cast<std::uint8_t>(top | bottom << 4)};
}
