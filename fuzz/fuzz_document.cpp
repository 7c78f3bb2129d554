// The documents over arbitrary bytes: first the line reader alone, whose
// lines must give back every byte of the file but the line ends, then the
// viewer with a few keys taken from the input.
//   byte 0: bit 0 picks the manual instead of the table; bits 4-7 the key count
//   then that many key bytes, then the document

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "support/script_front_end.h"
#include "fuzz_support.h"
#include "shell/program.h"
#include "viewer/document_viewer.h"

using fuzzing::require;

namespace {

constexpr std::array<Keystroke, 10> viewerKeys{{
    {0, scan::up},
    {0, scan::down},
    {0, scan::pageUp},
    {0, scan::pageDown},
    {0, scan::home},
    {0, scan::end},
    {'I', 23},
    {'Q', 16},
    {'P', 25},
    {'x', 45},
}};

void checkLineReader(Program& program, const std::uint8_t* data, std::size_t size)
{
    std::string expected;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] != 0 && data[i] != 10 && data[i] != 13) {
            expected.push_back(static_cast<char>(data[i]));
        }
    }
    openForReading(program.files, "document.txt");
    require(program.errorStatus == 0, "document opens");
    std::string got;
    TextLine line;
    // Each call takes at least one byte until the end, so this ends.
    for (std::size_t calls = 0; calls <= size + 1; ++calls) {
        readTextLine(program.files, line);
        const std::uint8_t status = program.errorStatus;
        require(status == 0 || status == 96 || status == 99, "status of a line");
        require(line.size() <= TextLine::capacity, "line fits");
        got.append(line.view());
        if (status == 99) {
            break;
        }
    }
    readTextLine(program.files, line);
    require(program.errorStatus == 99 && line.empty(), "after the end only empty lines");
    closeFile(program.files);
    require(got == expected, "lines keep every byte but the line ends");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    fuzzing::enterScratchDirectory();
    const bool manual = (data[0] & 1) != 0;
    std::size_t keyCount = data[0] >> 4;
    keyCount = keyCount < size - 1 ? keyCount : size - 1;
    const std::uint8_t* document = data + 1 + keyCount;
    const std::size_t documentSize = size - 1 - keyCount;

    ScriptFrontEnd keys;
    for (std::size_t i = 0; i < keyCount; ++i) {
        keys.key(viewerKeys[data[1 + i] % viewerKeys.size()]);
    }
    keys.type("\x1b");
    const auto program = std::make_unique<Program>(keys);

    fuzzing::writeFile("document.txt", document, documentSize);
    checkLineReader(*program, document, documentSize);

    const char* name = manual ? "manual.txt" : "table.dat";
    fuzzing::writeFile(name, document, documentSize);
    showDocument(program->console, program->files, program->viewer, manual ? '5' : '4');
    require(program->files.fileMode == FileMode::closed, "channel closed after the viewer");
    const ViewerState& viewer = program->viewer;
    require(viewer.topLine >= 0, "top line in range");
    require(viewer.lineCount == static_cast<std::int32_t>(viewer.documentLines.size()), "every line counted");
    require(viewer.topLine == 0 || viewer.topLine + 18 <= viewer.lineCount, "no page past the document's end");
    return 0;
}
