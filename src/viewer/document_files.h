#pragma once
// Where the shipped documents (manual.txt, table.dat) are found: by bare name
// in the current directory, else in the folders the program's documents are
// installed in, which are worked out once at start-up. The viewer only
// opens what this finds, and pages.

#include <array>
#include <cstddef>

#include "console/file_channel.h"
#include "viewer/viewer_state.h"

// share/pbond beside the running binary's bin folder (so an installed tree
// can be moved), the configured install folder, and, for a binary that runs
// from its own build tree, the source tree's data folder, in this order.
DocumentFolders resolveDocumentFolders();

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
