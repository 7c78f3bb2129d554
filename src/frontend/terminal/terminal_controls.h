#pragma once
// What pbond's own screen writer may send to the terminal, read from the
// terminal's description once ncurses has loaded it: each control the
// description offers in the ECMA-48 form the writer sends, the looks as SGR
// parameters. A description that cannot
// place the cursor or set a look in those forms gets no writer, and ncurses
// draws instead.

#include <array>
#include <optional>
#include <string>

#include "frontend/terminal/screen_writer.h"
#include "frontend/terminal/terminal_frame.h"

struct WriterSetup {
    TerminalControls controls;
    std::array<LookStyle, ScreenWriter::lookCount> styles;
};

// From the description ncurses runs on; none where the writer cannot use it.
// `lineFeedKept`: output leaves a line feed as it is (no CR added).
// `insideTmux`: tmux repeats only ASCII characters, whatever the
// description says.
std::optional<WriterSetup> writerSetup(const TerminalLook& look, bool lineFeedKept, bool insideTmux);
