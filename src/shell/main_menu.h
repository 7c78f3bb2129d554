#pragma once

struct Program;

// Start-up, then the main menu until Esc (or until no key will come again).
// Returns the exit status: 0.
int startUp(Program& program);
// Draws the title page and runs its key loop; returns when the run ends.
void showMainMenu(Program& program);
