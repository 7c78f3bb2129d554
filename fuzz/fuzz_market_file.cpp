// pbond.dat over arbitrary bytes. A file of 198 bytes must be taken in file
// order, each byte into its field; a file of any other size is no table and
// must leave the table as it was. The save that follows must write the
// table's 198 bytes.
// The results screen then runs both models over whatever values came.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

#include "fuzz_support.h"
#include "market/editor.h"
#include "market/table_store.h"
#include "models/results_screen.h"
#include "shell/program.h"
#include "support/script_front_end.h"

using fuzzing::require;

namespace {

using Image = std::array<std::uint8_t, marketImageBytes>;

// The table in file order, least significant byte first, written out by
// hand so that the check does not share code with the load.
template <typename Integer> void put(Image& image, std::size_t& at, Integer value)
{
    auto bits = static_cast<std::uint64_t>(value);
    for (std::size_t i = 0; i < sizeof(Integer); ++i) {
        image[at++] = static_cast<std::uint8_t>(bits >> (8 * i));
    }
}

Image imageOf(const MarketTable& t)
{
    Image image{};
    std::size_t at = 0;
    put(image, at, t.asOfDay);
    put(image, at, t.asOfMonth);
    put(image, at, t.asOfYear);
    for (std::size_t i = 1; i <= seriesCount; ++i) {
        put(image, at, t.presentColumn[i].stored);
        put(image, at, t.oneMonthBackColumn[i].stored);
        put(image, at, t.twoMonthsBackColumn[i].stored);
    }
    return image;
}

// A table whose every byte differs, so a byte taken from the wrong place shows.
void fillDistinct(MarketTable& t)
{
    t.asOfDay = 0x0201;
    t.asOfMonth = 0x0403;
    t.asOfYear = 0x0605;
    std::uint64_t next = 0x0e0d0c0b0a090807;
    for (std::size_t i = 1; i <= seriesCount; ++i) {
        for (SeriesColumn* column : {&t.presentColumn, &t.oneMonthBackColumn, &t.twoMonthsBackColumn}) {
            (*column)[i].stored = static_cast<std::int64_t>(next);
            next += 0x0808080808080808;
        }
    }
}

Image readBack(const char* name, std::size_t& size)
{
    Image image{};
    const int fd = ::open(name, O_RDONLY | O_CLOEXEC);
    require(fd >= 0, "saved file exists");
    std::array<std::uint8_t, marketImageBytes + 16> buffer{};
    size = 0;
    for (;;) {
        const ssize_t n = ::read(fd, buffer.data() + size, buffer.size() - size);
        require(n >= 0, "saved file reads");
        if (n == 0 || size + static_cast<std::size_t>(n) == buffer.size()) {
            size += static_cast<std::size_t>(n);
            break;
        }
        size += static_cast<std::size_t>(n);
    }
    ::close(fd);
    std::memcpy(image.data(), buffer.data(), marketImageBytes);
    return image;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzing::enterScratchDirectory();
    fuzzing::writeFile("pbond.dat", data, size);

    ScriptFrontEnd keys;
    const auto program = std::make_unique<Program>(keys);
    MarketTable& table = program->table;
    fillDistinct(table);
    Image expected = imageOf(table);
    if (size == marketImageBytes) {
        std::memcpy(expected.data(), data, size);
    }

    const TableLoad load = loadMarketTable(program->files, table);
    require(program->files.fileMode == FileMode::closed, "channel closed after the load");
    require(load.loaded() == (size == marketImageBytes), "only a file of 198 bytes is a table");
    require(imageOf(table) == expected, "load takes the file's bytes where they belong, or none");

    saveMarketTable(program->files, table);
    require(program->files.fileMode == FileMode::closed, "channel closed after the save");
    std::size_t savedSize = 0;
    const Image saved = readBack("pbond.dat", savedSize);
    require(savedSize == marketImageBytes, "save writes 198 bytes");
    require(saved == expected, "save writes what the load took");

    showMarketTable(program->console, program->table);
    showModelResults(program->console, program->table);
    // The screen steps the as-of date while it labels its rows; the 24 values stay.
    const Image after = imageOf(table);
    require(std::equal(after.begin() + 6, after.end(), expected.begin() + 6), "the results leave the values");
    return 0;
}
