#include "market/editor.h"

#include "shell/program.h"

// Placeholder until the editor lands: the menu comes straight back.
void runMarketDataEditor(Program&) {}
void showMarketTable(Program&) {}
