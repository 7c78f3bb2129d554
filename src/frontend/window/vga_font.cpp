/*
 * Turns a console font file into the 256 glyphs the renderer draws from. loadFontSet takes the
 * files in order through loadFont, which reads the bytes, inflates them with gunzip when they
 * start with the gzip magic, and hands the image to parsePsf. The image's own magic then picks a
 * parser, which checks the header and builds a map from Unicode character to glyph index.
 * mapGlyphs turns that map into rows in code page order and records the codes it had to draw as
 * '?'. fillGaps relies on that record to replace those codes from a later font.
 */
#include "frontend/window/vga_font.h"

#include <zlib.h>

#include <fstream>
#include <iterator>
#include <map>

#include "frontend/screen_cells.h"

namespace {

// Little-endian whatever the host's byte order. The caller must have checked that at + 3 is inside
// the span, as parsePsf2 does with its 32-byte minimum.
std::uint32_t le32(std::span<const std::uint8_t> b, std::size_t at)
{
    return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
           static_cast<std::uint32_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

// One UTF-8 character of a PSF2 table at `at`; 0xFFFFFFFF when malformed.
char32_t utf8At(std::span<const std::uint8_t> b, std::size_t& at, std::size_t end)
{
    // The caller guarantees at < end, so the lead byte needs no check. `at` is left after the last
    // byte consumed, ready for the next entry.
    const std::uint8_t lead = b[at++];
    int more = 0;
    char32_t value = 0;
    if (lead < 0x80) {
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        more = 1;
        value = lead & 0x1Fu;
    } else if ((lead & 0xF0) == 0xE0) {
        more = 2;
        value = lead & 0x0Fu;
    } else if ((lead & 0xF8) == 0xF0) {
        more = 3;
        value = lead & 0x07u;
    } else {
        return 0xFFFFFFFF;
    }
    for (; more > 0; --more) {
        // A character cut off by the end, or a byte that is not of the form 10xxxxxx, makes the
        // whole character malformed.
        if (at >= end || (b[at] & 0xC0) != 0x80) {
            return 0xFFFFFFFF;
        }
        // Each continuation byte adds six bits: E2 96 B6 goes 0x2, 0x96, 0x25B6. Four bytes give
        // at most 21 bits, so no decoded value can equal the 0xFFFFFFFF error mark.
        value = value << 6 | (b[at++] & 0x3Fu);
    }
    return value;
}

// Picks, for every code of code page 437, the glyph the table gives its
// Unicode character; '?' where it has none.
bool mapGlyphs(const std::map<char32_t, std::size_t>& glyphOf, std::span<const std::uint8_t> glyphs,
               std::size_t glyphBytes, int height, VgaFont& font, std::string& error)
{
    // Looked up before the font is touched: '?' stands in for each code without a glyph, and a
    // failure here leaves `font` as it was.
    const auto question = glyphOf.find(U'?');
    if (question == glyphOf.end()) {
        error = "the font has no '?'";
        return false;
    }
    font.height = height;
    font.missing = 0;
    font.absent.reset();
    font.rows.assign(256 * static_cast<std::size_t>(height), 0);
    for (int code = 0; code < 256; ++code) {
        const char32_t u = cp437ToUnicode(static_cast<std::uint8_t>(code));
        auto found = glyphOf.find(u);
        // The console fonts give the pointers at 0x10 and 0x11 as the
        // triangles beside them.
        if (found == glyphOf.end() && (code == 0x10 || code == 0x11)) {
            found = glyphOf.find(code == 0x10 ? U'\u25B6' : U'\u25C0');
        }
        if (found == glyphOf.end()) {
            found = question;
            // missing is the number of bits set in absent; fillGaps changes the two together as
            // well.
            ++font.missing;
            font.absent.set(static_cast<std::size_t>(code));
        }
        // Both parsers pass glyphBytes equal to height, so copying height bytes takes exactly one
        // glyph.
        const auto* from = glyphs.data() + found->second * glyphBytes;
        std::copy(from, from + height, font.rows.begin() + code * height);
    }
    return true;
}

// PSF1 has a 4-byte header, then the glyphs, then for each glyph a list of 16-bit little-endian
// characters ended by 0xFFFF.
bool parsePsf1(std::span<const std::uint8_t> image, VgaFont& font, std::string& error)
{
    if (image.size() < 4) {
        error = "truncated header";
        return false;
    }
    const std::uint8_t mode = image[2];
    const std::size_t height = image[3];
    const std::size_t count = (mode & 1) ? 512 : 256;
    if (height == 0 || height > 32) {
        error = "glyph height out of range";
        return false;
    }
    if (!(mode & 6)) {
        error = "no Unicode table";
        return false;
    }
    // One byte per row, as PSF1 glyphs are eight pixels wide: 256 glyphs of 16 rows end at 4 +
    // 4096 = 4100, where the Unicode table starts.
    const std::size_t glyphEnd = 4 + count * height;
    if (image.size() < glyphEnd) {
        error = "truncated glyphs";
        return false;
    }
    std::map<char32_t, std::size_t> glyphOf;
    std::size_t at = glyphEnd;
    for (std::size_t glyph = 0; glyph < count; ++glyph) {
        bool sequence = false;
        for (;;) {
            if (at + 2 > image.size()) {
                error = "truncated Unicode table";
                return false;
            }
            const char32_t u = static_cast<char32_t>(image[at] | image[at + 1] << 8);
            at += 2;
            if (u == 0xFFFF) {
                break;
            }
            if (u == 0xFFFE) {
                sequence = true; // combining sequences: not needed for single glyphs
            } else if (!sequence) {
                // emplace keeps the first entry, so a character listed under two glyphs gets the
                // lower-numbered one.
                glyphOf.emplace(u, glyph);
            }
        }
    }
    return mapGlyphs(glyphOf, image.subspan(4, count * height), height, static_cast<int>(height), font, error);
}

// PSF2 states its sizes in a header of 32-bit fields, and its table holds UTF-8 with single-byte
// marks: 0xFF ends a glyph's list, 0xFE starts a combining sequence.
bool parsePsf2(std::span<const std::uint8_t> image, VgaFont& font, std::string& error)
{
    if (image.size() < 32) {
        error = "truncated header";
        return false;
    }
    const std::uint32_t headerSize = le32(image, 8);
    const std::uint32_t flags = le32(image, 12);
    const std::uint32_t count = le32(image, 16);
    const std::uint32_t glyphBytes = le32(image, 20);
    const std::uint32_t height = le32(image, 24);
    const std::uint32_t width = le32(image, 28);
    if (width != 8) {
        error = "glyphs are not 8 pixels wide";
        return false;
    }
    // At 8 pixels wide a row is one byte, so a glyph's bytes must equal its height. headerSize may
    // exceed 32; the glyphs start where it says.
    if (height == 0 || height > 32 || glyphBytes != height || count == 0 || count > 65536 || headerSize < 32) {
        error = "header out of range";
        return false;
    }
    if (!(flags & 1)) {
        error = "no Unicode table";
        return false;
    }
    // Summed in 64 bits, because a headerSize near the 32-bit limit would wrap and pass the size
    // check below.
    const std::uint64_t glyphEnd = std::uint64_t{headerSize} + std::uint64_t{count} * glyphBytes;
    if (image.size() < glyphEnd) {
        error = "truncated glyphs";
        return false;
    }
    std::map<char32_t, std::size_t> glyphOf;
    std::size_t at = static_cast<std::size_t>(glyphEnd);
    for (std::size_t glyph = 0; glyph < count; ++glyph) {
        bool sequence = false;
        for (;;) {
            if (at >= image.size()) {
                error = "truncated Unicode table";
                return false;
            }
            // Neither 0xFF nor 0xFE can occur in UTF-8, so testing the byte before decoding cannot
            // mistake a character for a mark.
            if (image[at] == 0xFF) {
                ++at;
                break;
            }
            if (image[at] == 0xFE) {
                ++at;
                sequence = true;
                continue;
            }
            // Decoded inside a sequence too, to step over its characters; the result is then
            // dropped until the next 0xFF.
            const char32_t u = utf8At(image, at, image.size());
            if (u == 0xFFFFFFFF) {
                error = "malformed Unicode table";
                return false;
            }
            if (!sequence) {
                glyphOf.emplace(u, glyph);
            }
        }
    }
    return mapGlyphs(glyphOf, image.subspan(headerSize, std::size_t{count} * glyphBytes), glyphBytes,
                     static_cast<int>(height), font, error);
}

} // namespace

// Each size test comes before the bytes it guards, so an empty or very short image ends as "not a
// PSF font".
bool parsePsf(std::span<const std::uint8_t> image, VgaFont& font, std::string& error)
{
    if (image.size() >= 2 && image[0] == 0x36 && image[1] == 0x04) {
        return parsePsf1(image, font, error);
    }
    if (image.size() >= 4 && image[0] == 0x72 && image[1] == 0xB5 && image[2] == 0x4A && image[3] == 0x86) {
        return parsePsf2(image, font, error);
    }
    error = "not a PSF font";
    return false;
}

// Inflates in a single call into a buffer sized beforehand, so there is no loop to grow it. On
// success `out` is cut to the bytes produced; once inflating has started, a failure leaves it
// empty.
bool gunzip(std::span<const std::uint8_t> compressed, std::vector<std::uint8_t>& out, std::string& error,
            std::size_t limit)
{
    z_stream stream{};
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) { // 16: gzip framing only
        error = "zlib failed to start";
        return false;
    }
    out.assign(limit + 1, 0); // one byte more tells a stream that is too large
    stream.next_in = const_cast<Bytef*>(compressed.data());
    stream.avail_in = static_cast<uInt>(compressed.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = inflate(&stream, Z_FINISH);
    const std::size_t produced = out.size() - stream.avail_out;
    inflateEnd(&stream);
    // With a limit of 1048576, a larger stream fills the extra byte and produced becomes 1048577.
    // That is tested apart from the result, since a stream of exactly that length still ends with
    // Z_STREAM_END.
    if (result != Z_STREAM_END || produced > limit) {
        error = produced > limit ? "larger than a font can be" : "damaged or truncated gzip data";
        out.clear();
        return false;
    }
    out.resize(produced);
    return true;
}

// The same limit bounds the file as read and the image after inflating. Reasons from the later
// steps get the path put in front.
bool loadFont(const std::string& path, VgaFont& font, std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path;
        return false;
    }
    std::vector<std::uint8_t> bytes;
    constexpr std::size_t limit = 1 << 20;
    char buffer[4096];
    // The last, short read sets the stream's fail state, so gcount keeps its bytes: a 5000-byte
    // file comes as 4096 and then 904, and the next read gives 0 and ends the loop.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        bytes.insert(bytes.end(), buffer, buffer + in.gcount());
        if (bytes.size() > limit) {
            error = path + ": larger than a font can be";
            return false;
        }
    }
    std::vector<std::uint8_t> image;
    if (bytes.size() >= 2 && bytes[0] == 0x1F && bytes[1] == 0x8B) {
        if (!gunzip(bytes, image, error, limit)) {
            error = path + ": " + error;
            return false;
        }
    } else {
        image = std::move(bytes);
    }
    if (!parsePsf(image, font, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

// Fonts of different heights are left alone, since their rows would not line up.
void fillGaps(VgaFont& font, const VgaFont& other)
{
    if (other.height != font.height) {
        return;
    }
    for (std::size_t code = 0; code < 256; ++code) {
        // other.absent matters because its rows hold a '?' for such a code, and copying that would
        // mark the gap as filled.
        if (font.absent[code] && !other.absent[code]) {
            const auto* from = other.glyph(static_cast<std::uint8_t>(code));
            std::copy(from, from + font.height, font.rows.begin() + static_cast<std::ptrdiff_t>(code) * font.height);
            font.absent.reset(code);
            --font.missing;
        }
    }
}

// The order of `files` is the priority: the first that loads gives the height and all its own
// glyphs, and later ones fill what is still absent. An empty list returns false with an empty
// error.
bool loadFontSet(const std::string& directory, std::span<const char* const> files, VgaFont& font, std::string& error)
{
    bool loaded = false;
    std::string firstError;
    for (const char* file : files) {
        // A fresh font for each file, so one that fails to load leaves nothing behind in `font`.
        VgaFont next;
        std::string reason;
        if (!loadFont(directory + "/" + file, next, reason)) {
            if (firstError.empty()) {
                firstError = reason;
            }
            continue;
        }
        if (!loaded) {
            font = std::move(next);
            loaded = true;
        } else {
            fillGaps(font, next);
        }
    }
    if (!loaded) {
        error = firstError;
    }
    return loaded;
}
