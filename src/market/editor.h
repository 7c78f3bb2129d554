#pragma once
// Menu entry 2, the market data editor, and the table as the results screen
// shows it.

#include "console/console.h"
#include "console/file_channel.h"
#include "market/editor_state.h"
#include "market/market_table.h"
#include "market/table_import.h"

// Loads pbond.dat into the table, edits it (by hand, or from the report
// files through the import), and saves it on Esc. A save that fails says why
// and waits for a key; the table keeps the edits, and the next run shows
// them instead of loading the file.
void runMarketDataEditor(Console& con, FileChannel& files, MarketTable& table, TableImport& import, EditorState& state);
// Rows 4 to 15 of the editor: the as-of date and the table (the command
// line's table, too).
void showEditorTable(Console& con, const MarketTable& table);
// The header and the eight series lines from row 3 (the results screen).
void showMarketTable(Console& con, const MarketTable& table);
