#include "viewer/document_files.h"

#include <unistd.h>

#include <cstddef>
#include <cstring>

namespace {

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
bool folderBesideExecutable(DocumentPath& folder)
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
    folder.add(exe.data(), static_cast<std::size_t>(aboveEnd < 0 ? 0 : aboveEnd)).add("/share/pbond");
    return !folder.tooLong;
}

void addFolder(DocumentFolders& folders, const char* path)
{
    const std::size_t length = std::strlen(path);
    if (length == 0 || length >= DocumentFolders::pathBytes || folders.count == DocumentFolders::maxFolders) {
        return;
    }
    std::memcpy(folders.paths[folders.count++].data(), path, length + 1);
}

} // namespace

DocumentFolders resolveDocumentFolders()
{
    DocumentFolders folders;
    DocumentPath beside;
    if (folderBesideExecutable(beside)) {
        addFolder(folders, beside.text.data());
    }
    addFolder(folders, PBOND_DATA_INSTALL_DIR);
    if (runsFromBuildTree()) {
        addFolder(folders, PBOND_SOURCE_DATA_DIR);
    }
    return folders;
}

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
        const DocumentFolders& folders = viewer.documentFolders;
        for (std::size_t i = 0; i < folders.count && !found; ++i) {
            found = tryFolder(files, search, folders.paths[i].data(), name);
        }
    }
    if (!found) {
        *files.errorStatus = notFound; // the failure of the open by bare name
    }
}
