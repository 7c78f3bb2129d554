#include "viewer/document_viewer.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace {

constexpr std::int16_t pageRows = 18;
constexpr std::int16_t firstPageRow = 6;
constexpr int textColumn = 4;
constexpr int rowLastColumn = 79;
constexpr std::int16_t pageUpStep = 20;
constexpr std::int16_t pageDownStep = 15;
// The last 20 lines read are never shown: the page stops there.
constexpr std::int16_t unshownLines = 20;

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

// A path built in a fixed buffer; too long a path is simply not tried.
struct DocumentPath {
    std::array<char, 4096> text{};
    std::size_t length = 0;
    bool tooLong = false;

    DocumentPath& add(const char* part, std::size_t count)
    {
        if (length + count >= text.size()) {
            tooLong = true;
            return *this;
        }
        std::memcpy(text.data() + length, part, count);
        length += count;
        text[length] = '\0';
        return *this;
    }
    DocumentPath& add(const char* part) { return add(part, std::strlen(part)); }
};

bool tryFolder(FileChannel& files, const char* folder, std::size_t folderLength, const char* name)
{
    if (folderLength == 0) {
        return false;
    }
    DocumentPath path;
    path.add(folder, folderLength).add("/").add(name);
    if (path.tooLong) {
        return false;
    }
    openPathForReading(files, path.text.data());
    return files.fileMode == FileMode::reading;
}

bool tryFolder(FileChannel& files, const char* folder, const char* name)
{
    return tryFolder(files, folder, std::strlen(folder), name);
}

// share/pbond beside the installed binary's bin folder, so that an installed
// tree moved elsewhere still finds its documents.
bool tryBesideExecutable(FileChannel& files, const char* name)
{
    std::array<char, 4096> exe{};
    const ssize_t n = readlink("/proc/self/exe", exe.data(), exe.size() - 1);
    if (n <= 0) {
        return false;
    }
    std::size_t slash = static_cast<std::size_t>(n);
    while (slash > 0 && exe[slash - 1] != '/') {
        --slash;
    }
    if (slash == 0) {
        return false;
    }
    DocumentPath folder;
    folder.add(exe.data(), slash).add("../share/pbond");
    return !folder.tooLong && tryFolder(files, folder.text.data(), name);
}

} // namespace

void openDocument(FileChannel& files, const ViewerState& viewer, const char* name)
{
    openForReading(files, name);
    if (files.fileMode == FileMode::reading) {
        return;
    }
    const std::uint8_t notFound = *files.errorStatus;
    const char* folder = viewer.documentFolder;
    bool found = false;
    if (folder != nullptr) {
        found = tryFolder(files, folder, name);
    } else {
        found = tryBesideExecutable(files, name) || tryFolder(files, PBOND_DATA_INSTALL_DIR, name) ||
                tryFolder(files, PBOND_SOURCE_DATA_DIR, name);
    }
    if (!found) {
        *files.errorStatus = notFound; // the failure of the open by bare name
    }
}

void drawDocumentPage(Console& con, const ViewerState& viewer)
{
    for (std::int16_t i = viewer.topLine; i < viewer.topLine + pageRows; ++i) {
        const TextLine& line = viewer.documentLines[static_cast<std::size_t>(i)];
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

void showDocument(Console& con, FileChannel& files, ViewerState& viewer, char kind, std::int16_t lastLineIndex)
{
    openDocument(files, viewer, kind == '4' ? "table.dat" : "manual.txt");
    clearScreen(con);
    printLineAt(con, 1, 4, rule);
    printLineAt(con, 5, 4, rule);
    if (kind == '4') {
        printHeading(con, tableHeading);
    } else {
        printHeading(con, manualHeading);
    }
    hideCursor(con);

    // Every line up to the last index is read, the ones past the end as
    // empty lines; the count stops at the end of the file.
    viewer.lineCount = 0;
    bool ended = false;
    for (std::int16_t i = 0; i <= lastLineIndex; ++i) {
        TextLine& line = viewer.documentLines[static_cast<std::size_t>(i)];
        readTextLine(files, line);
        if (!ended) {
            const std::uint8_t status = *files.errorStatus;
            ended = status != fileStatus::ok && status != fileStatus::lineCut;
            if (!ended || !line.empty()) {
                viewer.lineCount = static_cast<std::int16_t>(i + 1);
            }
        }
    }
    closeFile(files);

    // A full-length document stops where it always did; a shorter one at
    // the page whose last row shows its last line.
    const std::int16_t lastPageOfDocument =
        viewer.lineCount > pageRows ? static_cast<std::int16_t>(viewer.lineCount - pageRows) : std::int16_t{0};
    const std::int16_t lastTopLine =
        std::min(static_cast<std::int16_t>(lastLineIndex - unshownLines), lastPageOfDocument);
    viewer.topLine = 0;
    for (;;) {
        drawDocumentPage(con, viewer);
        const std::uint8_t code = waitKey(con);
        if (con.stopping) {
            return;
        }
        std::int16_t top = viewer.topLine;
        switch (code) {
        case keyPageUp:
            top = static_cast<std::int16_t>(top - pageUpStep);
            top = top < 0 ? std::int16_t{0} : top;
            break;
        case keyPageDown:
            top = static_cast<std::int16_t>(top + pageDownStep);
            top = top > lastTopLine ? lastTopLine : top;
            break;
        case keyDown:
            top = static_cast<std::int16_t>(top + 1);
            top = top > lastTopLine ? lastTopLine : top;
            break;
        case keyUp:
            top = static_cast<std::int16_t>(top - 1);
            top = top < 0 ? std::int16_t{0} : top;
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
