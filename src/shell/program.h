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
#include "market/market_table.h"
#include "pc/pc_model.h"
#include "reports/report_state.h"
#include "viewer/viewer_state.h"

struct ShellState {
    std::array<TextLine, 7> menuLabels{}; // 1 to 6
    std::int16_t menuSelection = 1;
    std::int16_t tableRetrieved = 0;
};

struct Program {
    explicit Program(FrontEnd& frontEnd);
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    std::uint8_t errorStatus = 0;
    PcModel pc;
    Console console;
    FileChannel files;
    ShellState shell;
    MarketTable table;
    ReportState reports;
    ViewerState viewer;
    CalculatorState calculator;
};
