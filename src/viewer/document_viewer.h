#pragma once

#include <cstdint>

struct Program;

// Menus 4 ('4', table.dat, 587) and 5 ('5', manual.txt, 270).
void showDocument(Program& program, char kind, std::int16_t lastLineIndex);
