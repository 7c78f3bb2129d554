#pragma once
// What the market data editor keeps from one of its runs to the next.

struct EditorState {
    // The table in memory holds changes that the last save could not write
    // to pbond.dat. Entry 2 then shows the table as it is instead of reading
    // the file again, and Esc on the menu asks before it leaves without them.
    // A save that works clears it.
    bool unsavedChanges = false;
};
