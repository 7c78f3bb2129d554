#pragma once
// Everything the program keeps for its whole run, in one value that main
// creates and passes by reference. Nothing lives in a true global, so every
// test starts from a clean program.

#include <array>
#include <cstdint>

#include "calculator/calculator_state.h"
#include "common/text_line.h"
#include "console/console.h"
#include "console/file_channel.h"
#include "frontend/front_end.h"
#include "market/editor_state.h"
#include "market/market_table.h"
#include "pc/pc_model.h"
#include "reports/report_state.h"
#include "viewer/viewer_state.h"

struct ShellState {
    std::array<TextLine, 7> menuLabels{}; // 1 to 6
    std::int16_t menuSelection = 1;
    bool tableRetrieved = false; // entry 2 has run, so entry 1 has a table to show
};

struct Program {
    // The speaker hears every tone the machine asks for; null: silent.
    explicit Program(FrontEnd& frontEnd, Speaker* speaker = nullptr);
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // The status byte, the machine and the front end (held by the console and
    // the file channel through pointers) live as long as the program.
    std::uint8_t errorStatus = 0;
    PcModel pc;
    Console console;
    FileChannel files;
    ShellState shell;
    MarketTable table;
    EditorState editor;
    ReportState reports;
    ViewerState viewer;
    CalculatorState calculator;
};
