#pragma once

struct Program;

// Menu entry 2: load, edit, import, and save on Esc.
void runMarketDataEditor(Program& program);
// The header and the eight series lines from row 3 (the results screen).
void showMarketTable(Program& program);
