#pragma once
// Menu entries 4 and 5: a shipped document, a page of 18 lines at a time.

#include <array>
#include <cstddef>
#include <cstdint>

#include "console/console.h"
#include "console/file_channel.h"
#include "viewer/viewer_state.h"

// Menus 4 ('4', table.dat) and 5 ('5', manual.txt): the document whole,
// whatever its length. A document found nowhere gives way to a notice of
// where it was looked for.
void showDocument(Console& con, FileChannel& files, ViewerState& viewer, char kind);

// Where openDocument looked for a document, in the order it tried them: the
// current directory (empty when it cannot be told), then every folder whose
// path it could build. Only filled in when the current directory lacks it.
struct DocumentSearch {
    static constexpr std::size_t maxFolders = 3;
    std::array<char, channelPathBytes> currentDirectory{};
    std::array<std::array<char, channelPathBytes>, maxFolders> folders{};
    std::size_t folderCount = 0;
};

// Opens a shipped document: by its bare name in the current directory, else
// from the folders the program's documents are installed in.
void openDocument(FileChannel& files, const ViewerState& viewer, const char* name, DocumentSearch& search);

// Draws documentLines topLine to topLine + 17 on rows 6 to 23.
void drawDocumentPage(Console& con, const ViewerState& viewer);
