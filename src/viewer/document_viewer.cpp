#include "viewer/document_viewer.h"

#include "shell/program.h"

// Placeholder until the viewer lands.
void showDocument(Program&, char, std::int16_t) {}
