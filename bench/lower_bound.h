#pragma once
// The fewest bytes an xterm needs to go from one screen to the next: the
// changed cells' characters in UTF-8 (a run of one character as the
// character and a repeat, REP, where that is shorter), one cursor move per
// run of changed cells, one SGR wherever the pen has to change on the way,
// and the cursor left where and as the new screen has it. Blanks may come from an erase
// (ED, EL, ECH, or clearing the screen first), and rows that only moved from
// a scroll of a band of rows. Moves, erases and SGRs are costed in their
// shortest xterm form.

#include "screen_model.h"

namespace bench {

struct ScreenChange {
    int changedCells = 0;
    int lowerBound = 0; // bytes
};

ScreenChange screenChange(const Screen& before, const Screen& after);

// The shortest SGR that turns pen `from` into pen `to` (0 when they match).
int sgrBytes(const Pen& from, const Pen& to);
// The shortest cursor move from one cell to another (0 when they match).
// Columns run to 80: the pending-wrap place after a write in the last column.
int moveBytes(int fromRow, int fromColumn, int toRow, int toColumn);

} // namespace bench
