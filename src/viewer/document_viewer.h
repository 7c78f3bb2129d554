#pragma once

#include <cstdint>

struct Program;

// Menus 4 ('4', table.dat, 587) and 5 ('5', manual.txt, 270).
void showDocument(Program& program, char kind, std::int16_t lastLineIndex);

// Opens a shipped document: by its bare name in the current directory, else
// from the folders the program's documents are installed in.
void openDocument(Program& program, const char* name);

// Draws documentLines topLine to topLine + 17 on rows 6 to 23.
void drawDocumentPage(Program& program);
