#include "viewer/document_viewer.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>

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

bool alreadyTried(const DocumentSearch& search, const char* folder)
{
    if (std::strcmp(search.currentDirectory.data(), folder) == 0) {
        return true;
    }
    for (std::size_t i = 0; i < search.folderCount; ++i) {
        if (std::strcmp(search.folders[i].data(), folder) == 0) {
            return true;
        }
    }
    return false;
}

// Opens `name` in the folder and notes the folder as tried. A folder tried
// before is not tried again, and one whose path does not fit not at all.
bool tryFolder(FileChannel& files, DocumentSearch& search, const char* folder, std::size_t folderLength,
               const char* name)
{
    DocumentPath folderPath;
    folderPath.add(folder, folderLength);
    if (folderLength == 0 || folderPath.tooLong || search.folderCount == DocumentSearch::maxFolders ||
        alreadyTried(search, folderPath.text.data())) {
        return false;
    }
    DocumentPath path;
    path.add(folder, folderLength).add("/").add(name);
    if (path.tooLong) {
        return false;
    }
    std::memcpy(search.folders[search.folderCount++].data(), folderPath.text.data(), folderPath.length + 1);
    openPathForReading(files, path.text.data());
    return files.fileMode == FileMode::reading;
}

bool tryFolder(FileChannel& files, DocumentSearch& search, const char* folder, const char* name)
{
    return tryFolder(files, search, folder, std::strlen(folder), name);
}

// Where the last '/' before `end` stands in `text`, or -1.
std::ptrdiff_t lastSlashBefore(const char* text, std::ptrdiff_t end)
{
    while (end > 0 && text[end - 1] != '/') {
        --end;
    }
    return end - 1;
}

// The running binary's real path, and its length (0 or less: unknown).
ssize_t executablePath(std::array<char, 4096>& exe)
{
    return readlink("/proc/self/exe", exe.data(), exe.size() - 1);
}

// Whether the running binary lies in the build tree it was built in: only
// such a binary may fall back on the source tree's documents, so that an
// installed copy never shows them in place of its own.
bool runsFromBuildTree()
{
    std::array<char, 4096> exe{};
    const ssize_t n = executablePath(exe);
    const std::size_t treeLength = std::strlen(PBOND_BUILD_DIR);
    return n > 0 && static_cast<std::size_t>(n) > treeLength &&
           std::strncmp(exe.data(), PBOND_BUILD_DIR, treeLength) == 0 && exe[treeLength] == '/';
}

// share/pbond beside the installed binary's bin folder, so that an installed
// tree moved elsewhere still finds its documents. The link names the binary
// by its real path, so the folder above bin is that path cut at a slash.
bool tryBesideExecutable(FileChannel& files, DocumentSearch& search, const char* name)
{
    std::array<char, 4096> exe{};
    const ssize_t n = executablePath(exe);
    if (n <= 0) {
        return false;
    }
    const std::ptrdiff_t binEnd = lastSlashBefore(exe.data(), n);
    if (binEnd < 0) {
        return false;
    }
    const std::ptrdiff_t aboveEnd = lastSlashBefore(exe.data(), binEnd); // -1: bin lies in "/"
    DocumentPath folder;
    folder.add(exe.data(), static_cast<std::size_t>(aboveEnd < 0 ? 0 : aboveEnd)).add("/share/pbond");
    return !folder.tooLong && tryFolder(files, search, folder.text.data(), name);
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

void openDocument(FileChannel& files, const ViewerState& viewer, const char* name, DocumentSearch& search)
{
    search.currentDirectory[0] = '\0';
    search.folderCount = 0;
    openForReading(files, name);
    if (files.fileMode == FileMode::reading) {
        return;
    }
    const std::uint8_t notFound = *files.errorStatus;
    if (getcwd(search.currentDirectory.data(), search.currentDirectory.size()) == nullptr) {
        search.currentDirectory[0] = '\0';
    }
    const char* folder = viewer.documentFolder;
    bool found = false;
    if (folder != nullptr) {
        found = tryFolder(files, search, folder, name);
    } else {
        found = tryBesideExecutable(files, search, name) || tryFolder(files, search, PBOND_DATA_INSTALL_DIR, name) ||
                (runsFromBuildTree() && tryFolder(files, search, PBOND_SOURCE_DATA_DIR, name));
    }
    if (!found) {
        *files.errorStatus = notFound; // the failure of the open by bare name
    }
}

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
