/*
 * Builds the temporary directory that a run works in and removes it afterwards. Files are copied
 * from the data directory and then from the examples, so an example replaces a data file of the
 * same name. The accuracy table and the long manual are then always written over any copies, while
 * the market table is written only if no copy arrived. The figures come from fixed formulas and
 * constants, so each run gets the same generated content.
 */
#include "fixture.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace bench {

namespace {

namespace fs = std::filesystem;

// An empty or missing source simply adds no files. Only regular files directly inside it are
// taken, not subdirectories, and a file that fails to copy is passed over without a report.
void copyFilesOf(const std::string& from, const fs::path& to)
{
    std::error_code error;
    if (from.empty() || !fs::is_directory(from, error)) {
        return;
    }
    for (const auto& entry : fs::directory_iterator(from, error)) {
        if (entry.is_regular_file()) {
            fs::copy_file(entry.path(), to / entry.path().filename(), fs::copy_options::overwrite_existing, error);
        }
    }
}

// Writes the low byte first whatever the machine's own order: 1994 is 0x07CA and goes out as CA
// 07.
void put16(std::ofstream& out, std::int16_t value)
{
    const auto v = static_cast<std::uint16_t>(value);
    out.put(static_cast<char>(v & 0xFF));
    out.put(static_cast<char>(v >> 8));
}

// The same low-byte-first order over eight bytes; the unsigned copy keeps the shifts well defined
// for negative values too.
void put64(std::ofstream& out, std::int64_t value)
{
    const auto v = static_cast<std::uint64_t>(value);
    for (int i = 0; i < 8; ++i) {
        out.put(static_cast<char>((v >> (8 * i)) & 0xFF));
    }
}

// A table of the spring of 1994, as stored: the value times 100000.
void writeMarketTable(const fs::path& file)
{
    // Eight series of three values; 725000 stands for 7.25. With the three 16-bit numbers in
    // front, the file is 6 + 8 * 3 * 8 = 198 bytes.
    constexpr std::array<std::array<std::int64_t, 3>, 8> values{{
        {725000, 693000, 666000},
        {420000, 374000, 354000},
        {45653000, 45041000, 44741000},
        {675000, 625000, 600000},
        {10437000, 10275000, 10279000},
        {138000, 138500, 136400},
        {2083400000, 1975600000, 1940000000},
        {423900000, 413100000, 413300000},
    }};
    std::ofstream out(file, std::ios::binary);
    put16(out, 31);
    put16(out, 5);
    put16(out, 1994);
    for (const auto& series : values) {
        for (const std::int64_t v : series) {
            put64(out, v);
        }
    }
}

// A full accuracy table of the viewer's 588 lines, month by month, so that
// every page of the viewer is full of figures as the real table's are.
void writeAccuracyTable(const fs::path& file)
{
    std::ofstream out(file, std::ios::binary);
    constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    long yield = 650;
    long pot1 = 10000;
    long pot2 = 10000;
    // 588 months are 49 years, so the lines run from January 1945 to December 1993.
    for (int i = 0; i < 588; ++i) {
        const int month = i % 12;
        const int year = 1945 + i / 12;
        // Each step lies between -11 and 11, and the steps add up to 0 over every 23 lines, so the
        // yield stays near 650. The two pots instead gain about 2 a line on average.
        yield += (i * 37 % 23) - 11;
        const long model1 = yield + (i * 13 % 9) - 4;
        const long model2 = yield + (i * 7 % 11) - 5;
        pot1 += (i * 17 % 29) - 12;
        pot2 += (i * 19 % 31) - 13;
        char line[160];
        // The values are whole hundredths, split by division and remainder: the first yield, 639,
        // prints as 6.39. This works only while they are not negative, which the small steps above
        // ensure.
        std::snprintf(line, sizeof line,
                      "%02d/%02d/%04d    %3ld.%02ld      %3ld.%02ld       %3ld.%02ld      %4ld.%02ld    %4ld.%02ld\r\n",
                      month + 1, days[month], year, yield / 100, yield % 100, model1 / 100, model1 % 100, model2 / 100,
                      model2 % 100, pot1 / 100, pot1 % 100, pot2 / 100, pot2 % 100);
        out << line;
    }
}

// A manual of 100,000 numbered lines, for the keys of a long document.
void writeLongDocument(const fs::path& file)
{
    std::ofstream out(file, std::ios::binary);
    for (int i = 0; i < 100000; ++i) {
        out << "manual line " << i << " of a document far longer than a page\r\n";
    }
}

} // namespace

std::string makeRunDirectory(const std::string& dataDirectory, const std::string& examplesDirectory)
{
    // mkdtemp replaces the six X's in place and creates the directory, so pattern holds the real
    // path from here on.
    std::string pattern = (fs::temp_directory_path() / "pbond-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        return {};
    }
    const fs::path directory(pattern);
    copyFilesOf(dataDirectory, directory);
    copyFilesOf(examplesDirectory, directory);
    writeAccuracyTable(directory / "table.dat");
    writeLongDocument(directory / "manual.txt");
    // This test must come after both copies, or a market table brought by the examples would not
    // be seen.
    if (!fs::exists(directory / "pbond.dat")) {
        writeMarketTable(directory / "pbond.dat");
    }
    return pattern;
}

void removeRunDirectory(const std::string& directory)
{
    // With an error code remove_all reports failure there instead of throwing, and a directory
    // that cannot be fully removed is left behind silently.
    std::error_code error;
    fs::remove_all(directory, error);
}

} // namespace bench
