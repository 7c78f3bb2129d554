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

// Draws documentLines topLine to topLine + 17 on rows 6 to 23.
void drawDocumentPage(Console& con, const ViewerState& viewer);
