// A whole report import over arbitrary file bytes. The input is a flag byte
// and up to three file bodies split by the marker below; a single body
// serves as all three files, so a plain report is a seed as it stands. The
// import is all or nothing: a failure shows its message within the screen and
// leaves the table as it was; a success leaves figures and a date in range.
//   flag bit 0: leftholt instead of holtfill
//   flag bit 1: holt2.txt missing; bit 2: holt3.txt missing

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "support/script_front_end.h"
#include "fuzz_support.h"
#include "reports/import.h"
#include "reports/report_parser.h"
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
    const std::string screenBefore = screenSnapshot(program->pc);
    importReports(program->console, program->files, program->reports, program->table,
                  (flags & 1) != 0 ? ImportMode::leftholt : ImportMode::holtfill);
    const MarketTable& after = program->table;

    require(program->files.fileMode == FileMode::closed, "channel closed after the import");
    require(program->reports.reportLine.size() <= TextLine::capacity, "report line fits");
    if ((flags & 1) != 0) {
        require(program->table.oneMonthBackColumn == before.oneMonthBackColumn &&
                    program->table.twoMonthsBackColumn == before.twoMonthsBackColumn,
                "leftholt leaves the older columns");
    }

    if (keys.waits() > 0) {
        // A failure: its message and the key prompt stand from column 25 of
        // rows 7 to 9, and nothing spilled into the columns left of them.
        require(after.presentColumn == before.presentColumn && after.oneMonthBackColumn == before.oneMonthBackColumn &&
                    after.twoMonthsBackColumn == before.twoMonthsBackColumn && after.asOfDay == before.asOfDay &&
                    after.asOfMonth == before.asOfMonth && after.asOfYear == before.asOfYear,
                "a failed import leaves the table");
        const std::string prompt = "Table unchanged - press a key";
        require(screenText(program->pc, 8, 25, 29) == prompt || screenText(program->pc, 9, 25, 29) == prompt,
                "the key prompt below the message");
        const std::string screenAfter = screenSnapshot(program->pc);
        for (std::size_t row = 6; row < 25; ++row) {
            require(screenAfter.substr(row * 81, 25) == screenBefore.substr(row * 81, 25),
                    "the message within its columns");
        }
    } else {
        for (int column = 1; column <= 3; ++column) {
            for (std::size_t series = 1; series <= 8; ++series) {
                require(tableColumn(after, column)[series].stored >= 0, "figures are never negative");
            }
        }
        require(after.asOfDay >= 1 && after.asOfDay <= 31 && after.asOfMonth >= 1 && after.asOfMonth <= 12 &&
                    after.asOfYear >= firstReportYear && after.asOfYear <= lastReportYear,
                "an imported date in range");
    }
    return 0;
}
