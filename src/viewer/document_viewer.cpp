#include "viewer/document_viewer.h"

#include "viewer/document_files.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace {

constexpr std::int32_t pageRows = 18;
constexpr std::int32_t firstPageRow = 6;
constexpr int textColumn = 4;
constexpr int rowLastColumn = 79;
constexpr std::int32_t pageUpStep = 20;
constexpr std::int32_t pageDownStep = 15;

constexpr const char* rule = "====================================================================";

struct HeadingLine {
    std::int16_t row;
    std::int16_t column;
    const char* text;
};

constexpr std::array<HeadingLine, 3> tableHeading{{
    {2, 4, "End-of-Month  Actual     Model 1      Model 2     Model 1    Model 2"},
    {3, 4, "Date         Yield     Predicted    Predicted     Money      Money"},
    {4, 29, "Yield        Yield        Pot        Pot"},
}};
constexpr std::array<HeadingLine, 1> manualHeading{{
    {3, 28, "* Users Manual *"},
}};

template <std::size_t N> void printHeading(Console& con, const std::array<HeadingLine, N>& lines)
{
    for (const HeadingLine& line : lines) {
        printLineAt(con, line.row, line.column, line.text);
    }
}

// The text area's first rows when the document was found nowhere: its name
// and the folders it was looked for in. A long folder is cut at the row's end
// like any long line.
std::int32_t putNotFoundNotice(ViewerState& viewer, const char* name, const DocumentSearch& search)
{
    viewer.documentLines.clear();
    auto put = [&](const TextLine& line) { viewer.documentLines.push_back(line); };
    put(TextLine("No readable ").append(name).append(" was found. It was looked for in:"));
    TextLine here("  the current directory");
    if (search.currentDirectory[0] != '\0') {
        here.append(": ").append(search.currentDirectory.data());
    }
    put(here);
    for (std::size_t i = 0; i < search.folderCount; ++i) {
        put(TextLine("  ").append(search.folders[i].data()));
    }
    return static_cast<std::int32_t>(viewer.documentLines.size());
}

} // namespace

void drawDocumentPage(Console& con, const ViewerState& viewer)
{
    const TextLine none;
    for (std::int32_t i = viewer.topLine; i < viewer.topLine + pageRows; ++i) {
        const auto at = static_cast<std::size_t>(i);
        const TextLine& line = at < viewer.documentLines.size() ? viewer.documentLines[at] : none;
        const int row = i - viewer.topLine + firstPageRow;
        const int n = static_cast<int>(line.size());
        auto put = [&](int column, std::uint8_t character) {
            writeVideoByte(con, static_cast<std::int32_t>(cellOffset(row, column)), character);
        };
        // Blank what a longer line left. The text area ends at column 75,
        // but a longer line is shown up to the row's last column and cut
        // there, never spilling into the next row; so the blanking runs to
        // that column as well.
        for (int c = textColumn + n; c <= rowLastColumn; ++c) {
            put(c, ' ');
        }
        for (int k = 0; k < n && textColumn + k <= rowLastColumn; ++k) {
            put(textColumn + k, line.at(static_cast<std::size_t>(k)));
        }
        if (textColumn + n <= rowLastColumn) {
            put(textColumn + n, 0);
        }
    }
}

void showDocument(Console& con, FileChannel& files, ViewerState& viewer, char kind)
{
    const char* name = kind == '4' ? "table.dat" : "manual.txt";
    DocumentSearch search;
    openDocument(files, viewer, name, search);
    const bool found = files.fileMode == FileMode::reading;
    clearScreen(con);
    printLineAt(con, 1, 4, rule);
    printLineAt(con, 5, 4, rule);
    if (kind == '4') {
        printHeading(con, tableHeading);
    } else {
        printHeading(con, manualHeading);
    }
    hideCursor(con);

    // The whole document: its lines up to the end of the file, the last one
    // counted even without its line end.
    viewer.documentLines.clear();
    for (;;) {
        if (viewer.documentLines.size() == maxDocumentLines) {
            viewer.documentLines.emplace_back("(The document goes on; only its first 1000000 lines are shown.)");
            break;
        }
        TextLine line;
        readTextLine(files, line);
        const std::uint8_t status = *files.errorStatus;
        const bool ended = status != fileStatus::ok && status != fileStatus::lineCut;
        if (!ended || !line.empty()) {
            viewer.documentLines.push_back(line);
        }
        if (ended) {
            break;
        }
    }
    closeFile(files);
    viewer.lineCount = static_cast<std::int32_t>(viewer.documentLines.size());
    if (!found) {
        viewer.lineCount = putNotFoundNotice(viewer, name, search);
    }

    // Paging stops at the page whose last row shows the last line.
    const std::int32_t lastTopLine = viewer.lineCount > pageRows ? viewer.lineCount - pageRows : 0;
    viewer.topLine = 0;
    for (;;) {
        drawDocumentPage(con, viewer);
        const std::uint8_t code = waitKey(con);
        if (con.stopping) {
            return;
        }
        std::int32_t top = viewer.topLine;
        switch (code) {
        case keyPageUp:
            top = top - pageUpStep < 0 ? 0 : top - pageUpStep;
            break;
        case keyPageDown:
            top = top + pageDownStep > lastTopLine ? lastTopLine : top + pageDownStep;
            break;
        case keyDown:
            top = top + 1 > lastTopLine ? lastTopLine : top + 1;
            break;
        case keyUp:
            top = top - 1 < 0 ? 0 : top - 1;
            break;
        case keyHome:
            top = 0;
            break;
        case keyEnd:
            top = lastTopLine;
            break;
        case keyEscape:
            return;
        default:
            break;
        }
        viewer.topLine = top;
    }
}
