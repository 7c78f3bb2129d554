#pragma once
// A PC font as the renderer uses it: 256 glyphs of code page 437, eight
// pixels wide, one byte per pixel row with the leftmost pixel in the top bit.
// Read from the console fonts' PSF files (PSF1 or PSF2, plain or gzipped)
// through their Unicode table, or built by hand in tests.

#include <bitset>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct VgaFont {
    int height = 0;                 // pixel rows per glyph
    std::vector<std::uint8_t> rows; // 256 * height bytes, code by code
    int missing = 0;                // codes the file had no glyph for (drawn as '?')
    std::bitset<256> absent;        // which ones

    const std::uint8_t* glyph(std::uint8_t code) const
    {
        return rows.data() + static_cast<std::size_t>(code) * static_cast<std::size_t>(height);
    }
};

// The fonts the window needs and the package that has them. No one of its
// VGA fonts has all of code page 437, so each code is taken from the first
// file of the list that has it (FullGreek and Uni2 lack the fewest).
inline constexpr const char* fontPackage = "console-setup-linux";
inline constexpr const char* fontDirectory = "/usr/share/consolefonts";
inline constexpr const char* textFontFiles[] = {"FullGreek-VGA16.psf.gz", "Uni2-VGA16.psf.gz", "Lat15-VGA16.psf.gz"};
inline constexpr const char* graphicsFontFiles[] = {"Uni2-VGA14.psf.gz", "FullGreek-VGA14.psf.gz",
                                                    "Lat15-VGA14.psf.gz"};

// A PSF1 or PSF2 image (not compressed) as a code page 437 font. False, with
// the reason, for anything malformed or truncated, a width other than 8, or a
// file without a Unicode table.
bool parsePsf(std::span<const std::uint8_t> image, VgaFont& font, std::string& error);

// The bytes of a gzip stream, up to `limit` of them; false when it is not
// gzip, is damaged, or would be larger.
bool gunzip(std::span<const std::uint8_t> compressed, std::vector<std::uint8_t>& out, std::string& error,
            std::size_t limit = 1 << 20);

// A font file, gzipped (by its magic) or not.
bool loadFont(const std::string& path, VgaFont& font, std::string& error);

// Gives `font` the glyphs it lacks that `other` (of the same height) has.
void fillGaps(VgaFont& font, const VgaFont& other);

// The first of `files` in `directory` that loads, its gaps filled from the
// others; false, with the first file's reason, when none loads.
bool loadFontSet(const std::string& directory, std::span<const char* const> files, VgaFont& font, std::string& error);
