/*
 * Builds small PSF console fonts in memory and checks how the font code parses, unpacks, merges
 * and refuses them. psf1 and psf2 each return a complete image whose glyphs are filled with one
 * known byte, so a single row tells which glyph a code reached. The parsing tests hand these
 * images to parsePsf directly, while the gzip test packs one and sends it through files and
 * loadFont. The last test reads real fonts from the system and is skipped where they are absent.
 */
#include "frontend/window/vga_font.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "frontend/screen_cells.h"

namespace {

// A font of four glyphs, glyph g filled with bytes 0x10 * (g + 1), mapped to
// '?', 'A', U+2500 (code 0xC4) and U+2591 (0xB0); the last also to a
// sequence that must not count.
constexpr char32_t mapped[] = {U'?', U'A', U'\u2500', U'\u2591'};

// Returns header, glyphs and Unicode table in that order. For height 16 that is 4 + 256 * 16 + 524
// = 4624 bytes, the table being 256 two-byte terminators plus six more two-byte values.
std::vector<std::uint8_t> psf1(int height)
{
    std::vector<std::uint8_t> image = {0x36, 0x04, 0x02, static_cast<std::uint8_t>(height)};
    // The PSF1 header holds no glyph count; this mode byte implies 256. The modulo keeps the fill
    // between 0x10 and 0xF0, since a factor of 16 would wrap to 0 in a byte.
    for (int glyph = 0; glyph < 256; ++glyph) {
        image.insert(image.end(), static_cast<std::size_t>(height),
                     static_cast<std::uint8_t>(0x10 * ((glyph % 15) + 1)));
    }
    for (int glyph = 0; glyph < 256; ++glyph) {
        // Table values are 16 bits, low byte first: U+2500 becomes 00 25.
        auto add = [&](unsigned u) {
            image.push_back(static_cast<std::uint8_t>(u));
            image.push_back(static_cast<std::uint8_t>(u >> 8));
        };
        if (glyph < 4) {
            add(static_cast<unsigned>(mapped[glyph]));
        }
        // 0xFFFE opens a sequence, so the 'B' after it belongs to a combination and must not map
        // code 'B' to this glyph.
        if (glyph == 3) {
            add(0xFFFE);
            add('B'); // a sequence, not 'B' itself
        }
        // Every glyph needs its terminator, even one without characters, or the following entries
        // would shift to the wrong glyph.
        add(0xFFFF);
    }
    return image;
}

// The same four glyphs in the newer format, whose table is UTF-8. Height 14 gives 32 + 4 * 14 + 14
// = 102 bytes.
std::vector<std::uint8_t> psf2(int height)
{
    std::vector<std::uint8_t> image = {0x72, 0xB5, 0x4A, 0x86};
    auto le = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            image.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        }
    };
    const auto h = static_cast<std::uint32_t>(height);
    // Version, header size, flags (1: a Unicode table follows), glyph count, bytes per glyph,
    // height, width. Bytes per glyph equals the height because a row of eight pixels takes one
    // byte.
    le(0), le(32), le(1), le(4), le(h), le(h), le(8);
    for (int glyph = 0; glyph < 4; ++glyph) {
        image.insert(image.end(), static_cast<std::size_t>(height), static_cast<std::uint8_t>(0x10 * (glyph + 1)));
    }
    // The last literal is split before B because a hex escape takes every hex digit after it, and
    // \xFEB would be one escape.
    const char* utf8[] = {"?", "A", "\xE2\x94\x80",
                          "\xE2\x96\x91\xFE"
                          "B"};
    for (const char* text : utf8) {
        for (const char* p = text; *p; ++p) {
            image.push_back(static_cast<std::uint8_t>(*p));
        }
        // 0xFF ends an entry and 0xFE opens a sequence; neither byte can occur in UTF-8 text.
        image.push_back(0xFF);
    }
    return image;
}

TEST(VgaFont, BothFormatsMapCodePage437ThroughTheUnicodeTable)
{
    for (const auto& [name, image, height] : {std::tuple{"psf1", psf1(16), 16}, std::tuple{"psf2", psf2(14), 14}}) {
        VgaFont font;
        std::string error;
        ASSERT_TRUE(parsePsf(image, font, error)) << name << ": " << error;
        EXPECT_EQ(font.height, height) << name;
        EXPECT_EQ(font.glyph('?')[0], 0x10) << name;
        EXPECT_EQ(font.glyph('A')[height - 1], 0x20) << name;
        EXPECT_EQ(font.glyph(0xC4)[0], 0x30) << name;
        EXPECT_EQ(font.glyph(0xB0)[0], 0x40) << name;
        // 0x10 is the fill of the '?' glyph, which stands in for codes the font does not map.
        EXPECT_EQ(font.glyph('B')[0], 0x10) << name << ": a sequence's character is not mapped";
        EXPECT_EQ(font.missing, 256 - 4) << name;
    }
}

TEST(VgaFont, TruncatedOrForeignImagesAreRefused)
{
    for (const auto& [name, image] : {std::pair{"psf1", psf1(16)}, std::pair{"psf2", psf2(14)}}) {
        // In the header, in the glyphs, and one byte short of the table's end.
        for (std::size_t size : {std::size_t{3}, std::size_t{20}, image.size() - 1}) {
            VgaFont font;
            std::string error;
            EXPECT_FALSE(parsePsf(std::span(image).first(size), font, error)) << name << " cut at " << size;
            EXPECT_FALSE(error.empty());
        }
    }
    auto wide = psf2(14);
    // Offset 28 is the low byte of the width, the last header field.
    wide[28] = 9; // nine pixels wide
    auto noTable = psf1(16);
    // Clears the mode bit that announces the Unicode table; the table bytes themselves stay in the
    // image.
    noTable[2] = 0;
    for (const auto& image : {wide, noTable, std::vector<std::uint8_t>{'P', '6', 0, 0}}) {
        VgaFont font;
        std::string error;
        EXPECT_FALSE(parsePsf(image, font, error));
    }
}

std::vector<std::uint8_t> gzipped(const std::vector<std::uint8_t>& data)
{
    z_stream stream{};
    // Adding 16 to the window bits makes zlib write a gzip header and trailer instead of its own.
    deflateInit2(&stream, 9, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    std::vector<std::uint8_t> out(deflateBound(&stream, static_cast<uLong>(data.size())) + 32);
    stream.next_in = const_cast<Bytef*>(data.data());
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    // One call with Z_FINISH completes the stream only if the output has room for all of it, hence
    // the deflateBound size above.
    deflate(&stream, Z_FINISH);
    deflateEnd(&stream);
    return {out.begin(), out.begin() + static_cast<std::ptrdiff_t>(stream.total_out)};
}

TEST(VgaFont, GzippedFileLoadsAndADamagedOneIsRefused)
{
    const auto image = psf1(16);
    const auto packed = gzipped(image);
    // The process id keeps test runs at the same time out of each other's files.
    const auto dir = std::filesystem::temp_directory_path() / ("pbond-font-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    auto write = [&](const char* name, std::span<const std::uint8_t> bytes) {
        // The temporary stream closes at the end of this statement, so the file is complete before
        // its path is returned.
        std::ofstream(dir / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return (dir / name).string();
    };
    VgaFont font;
    std::string error;
    EXPECT_TRUE(loadFont(write("whole.psf.gz", packed), font, error)) << error;
    EXPECT_EQ(font.glyph(0xC4)[0], 0x30);
    EXPECT_TRUE(loadFont(write("plain.psf", image), font, error)) << error;
    EXPECT_FALSE(loadFont(write("cut.psf.gz", std::span(packed).first(packed.size() / 2)), font, error));
    EXPECT_NE(error.find("cut.psf.gz"), std::string::npos) << error;
    EXPECT_FALSE(loadFont((dir / "absent.psf.gz").string(), font, error));

    std::vector<std::uint8_t> out;
    // The limit is inclusive: 4623 bytes is refused for this 4624-byte image, and 4624 is
    // accepted.
    EXPECT_FALSE(gunzip(packed, out, error, image.size() - 1)) << "over the limit";
    EXPECT_TRUE(gunzip(packed, out, error, image.size()));
    EXPECT_EQ(out, image);
    // Reached even after a failed check, because EXPECT macros do not leave the test.
    std::filesystem::remove_all(dir);
}

TEST(VgaFont, GapsAreFilledFromTheNextFontOnly)
{
    VgaFont first, second;
    std::string error;
    ASSERT_TRUE(parsePsf(psf2(16), first, error));
    ASSERT_TRUE(parsePsf(psf1(16), second, error));
    // Makes 'Z' present in the second font only. Its rows start at 'Z' * 16 = 1440, one byte per
    // row.
    second.absent.reset('Z');
    second.rows[static_cast<std::size_t>('Z' * 16)] = 0xAB;
    second.rows[static_cast<std::size_t>('A' * 16)] = 0xEE; // 'A' is known to the first: kept
    fillGaps(first, second);
    EXPECT_EQ(first.glyph('Z')[0], 0xAB);
    EXPECT_EQ(first.glyph('A')[0], 0x20);
    // One gap closed, from 252 to 251; codes that both fonts lack stay missing.
    EXPECT_EQ(first.missing, 256 - 5);
}

TEST(VgaFont, InstalledConsoleFontsCoverCodePage437)
{
    // Spans give both pairs one type, which the braced list needs even if the arrays differ in
    // length.
    for (const auto& [files, height] : {std::pair{std::span<const char* const>(textFontFiles), 16},
                                        std::pair{std::span<const char* const>(graphicsFontFiles), 14}}) {
        if (!std::filesystem::exists(std::string(fontDirectory) + "/" + files[0])) {
            // Skipping leaves the whole test, so the sets after this one are not checked either.
            GTEST_SKIP() << files[0] << " is not installed (" << fontPackage << ")";
        }
        VgaFont font;
        std::string error;
        ASSERT_TRUE(loadFontSet(fontDirectory, files, font, error)) << error;
        EXPECT_EQ(font.height, height);
        EXPECT_LE(font.missing, height == 16 ? 0 : 5) << files[0]; // the 14-row fonts lack a few symbols
        for (int row = 0; row < height; ++row) {
            EXPECT_EQ(font.glyph(0xDB)[row], 0xFF) << files[0] << ": the full block";
        }
    }
}

} // namespace
