#include "frontend/screen_cells.h"

#include <array>
#include <bit>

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
// The cube's levels are 0, 95, 135, 175, 215, 255 (index 16 + 36r + 6g + b);
// the PC's AA is nearest 175 and its 55 nearest 95. The two greys (AAAAAA,
// 555555) are nearer the grey ramp's 168 and 88 than the cube's 175 and 95.
constexpr std::array<int, 16> pcToFixed{16, 19, 34, 37, 124, 127, 130, 248, 240, 63, 83, 87, 203, 207, 227, 231};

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

int fixedColour(int pcColour)
{
    return pcToFixed[static_cast<std::size_t>(pcColour & 15)];
}

TerminalColours terminalColours(std::uint8_t attribute, int colourCount)
{
    const int foreground = attribute & 15;
    const int background = (attribute >> 4) & 15;
    TerminalColours out;
    if (colourCount >= 256) {
        out.foreground = fixedColour(foreground);
        out.background = fixedColour(background);
    } else if (colourCount >= 16) {
        out.foreground = ansiColour(foreground);
        out.background = ansiColour(background);
    } else {
        out.foreground = ansiColour(foreground & 7);
        out.background = ansiColour(background & 7);
        out.bold = (foreground & 8) != 0;
    }
    return out;
}

CellQuarters cellQuarters(const PcModel& pc, int row, int column)
{
    constexpr int width = PcModel::cellPixelWidth / 2;
    constexpr int height = PcModel::cellPixelHeight / 2;
    const auto quarter = [&](int x0, int y0) {
        // Most quarters are one colour (the chart's black, a bar's inside).
        const auto first = static_cast<std::uint8_t>(pixelAt(pc, x0, y0) & 15);
        bool uniform = true;
        for (int y = 0; y < height && uniform; ++y) {
            for (int x = 0; x < width; ++x) {
                if ((pixelAt(pc, x0 + x, y0 + y) & 15) != first) {
                    uniform = false;
                    break;
                }
            }
        }
        if (uniform) {
            return first;
        }
        std::array<int, 16> pixels{};
        std::array<std::uint8_t, 16> columns{}; // one bit per pixel column
        std::array<std::uint8_t, 16> rows{};    // one bit per pixel row
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const auto colour = static_cast<std::size_t>(pixelAt(pc, x0 + x, y0 + y) & 15);
                ++pixels[colour];
                columns[colour] = static_cast<std::uint8_t>(columns[colour] | 1U << x);
                rows[colour] = static_cast<std::uint8_t>(rows[colour] | 1U << y);
            }
        }
        std::uint8_t best = 0;
        for (std::size_t colour = 1; colour < pixels.size(); ++colour) {
            const bool covers =
                2 * std::popcount(columns[colour]) >= width && 2 * std::popcount(rows[colour]) >= height;
            if (covers && (best == 0 || pixels[colour] > pixels[best])) {
                best = static_cast<std::uint8_t>(colour);
            }
        }
        return best;
    };
    const int x = column * PcModel::cellPixelWidth;
    const int y = row * PcModel::cellPixelHeight;
    return CellQuarters{{quarter(x, y), quarter(x + width, y), quarter(x, y + height), quarter(x + width, y + height)}};
}

BlockCell blockCell(const CellQuarters& quarters, bool unicode)
{
    // The glyph for the quarters lit in the foreground: bit 0 upper left,
    // 1 upper right, 2 lower left, 3 lower right.
    constexpr char32_t glyphs[16] = {U' ',      U'\u2598', U'\u259D', U'\u2580', U'\u2596', U'\u258C',
                                     U'\u259E', U'\u259B', U'\u2597', U'\u259A', U'\u2590', U'\u259C',
                                     U'\u2584', U'\u2599', U'\u259F', U'\u2588'};
    std::uint8_t first = 0;
    std::uint8_t second = 0;
    for (const std::uint8_t q : quarters.colour) {
        const auto colour = static_cast<std::uint8_t>(q & 15);
        if (colour == 0 || colour == first || colour == second) {
            continue;
        }
        if (first == 0) {
            first = colour;
        } else if (second == 0) {
            second = colour;
        }
    }
    if (first == 0) {
        return BlockCell{};
    }
    if (!unicode) {
        return BlockCell{U'#', first};
    }
    // One colour on black, or the first colour on the second (a third
    // colour, or black beside two, counts as the second).
    unsigned lit = 0;
    for (unsigned i = 0; i < 4; ++i) {
        lit |= (quarters.colour[i] & 15) == first ? 1U << i : 0U;
    }
    const auto attribute = static_cast<std::uint8_t>(first | second << 4);
    return BlockCell{glyphs[lit], attribute};
}
