#pragma once
// What the market data editor keeps from one of its runs to the next.

#include "common/text_line.h"

struct EditorState {
    // The table in memory holds changes that the last save could not write
    // to pbond.dat. Entry 2 then shows the table as it is instead of reading
    // the file again, and Esc on the menu asks before it leaves without them.
    // A save that works clears it.
    bool unsavedChanges = false;
    // pbond.dat is there but could not be read, for this reason: the editor
    // says so, and saves over it only once the table was changed and the
    // user said yes.
    bool tableUnreadable = false;
    TextLine unreadableReason;
};
