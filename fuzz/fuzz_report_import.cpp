// A whole report import over arbitrary file bytes. The input is a flag byte
// and up to three file bodies split by the marker below; a single body
// serves as all three files, so a plain report is a seed as it stands.
//   flag bit 0: leftholt instead of holtfill
//   flag bit 1: holt2.txt missing; bit 2: holt3.txt missing

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "frontend/script_front_end.h"
#include "fuzz_support.h"
#include "reports/import.h"
#include "shell/program.h"

using fuzzing::require;

namespace {

constexpr std::string_view marker = "\xfe\xfe\xfe\xfe";
constexpr std::array<const char*, 3> names{"holt1.txt", "holt2.txt", "holt3.txt"};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    fuzzing::enterScratchDirectory();
    const std::uint8_t flags = data[0];
    std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);

    std::array<std::string_view, 3> bodies{};
    std::size_t count = 0;
    while (count < 3) {
        const std::size_t at = count < 2 ? rest.find(marker) : std::string_view::npos;
        bodies[count++] = rest.substr(0, at);
        if (at == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(at + marker.size());
    }
    for (std::size_t i = count; i < 3; ++i) {
        bodies[i] = bodies[count == 1 ? 0 : i - 1];
    }
    for (std::size_t i = 0; i < 3; ++i) {
        const bool missing = (i == 1 && (flags & 2) != 0) || (i == 2 && (flags & 4) != 0);
        if (missing) {
            fuzzing::removeFile(names[i]);
        } else {
            fuzzing::writeFile(names[i], reinterpret_cast<const std::uint8_t*>(bodies[i].data()), bodies[i].size());
        }
    }

    ScriptFrontEnd keys;
    const auto program = std::make_unique<Program>(keys);
    const MarketTable before = program->table;
    importReports(program->console, program->files, program->reports, program->table,
                  (flags & 1) != 0 ? ImportMode::leftholt : ImportMode::holtfill);

    require(program->files.fileMode == FileMode::closed, "channel closed after the import");
    require(program->reports.reportLine.size() <= TextLine::capacity, "report line fits");
    if ((flags & 1) != 0) {
        require(program->table.oneMonthBackColumn == before.oneMonthBackColumn &&
                    program->table.twoMonthsBackColumn == before.twoMonthsBackColumn,
                "leftholt leaves the older columns");
    }
    return 0;
}
