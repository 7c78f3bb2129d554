#pragma once
// A fresh program driven by the script front end, for screen tests.

#include <memory>
#include <string>
#include <string_view>

#include "support/script_front_end.h"
#include "market/editor.h"
#include "reports/import.h"
#include "shell/program.h"

struct ScriptedProgram {
    ScriptFrontEnd keys;
    std::unique_ptr<Program> program = std::make_unique<Program>(keys, &keys);

    Program& p() { return *program; }
    PcModel& pc() { return program->pc; }
    Console& con() { return program->console; }
    std::string row(int r) const { return screenRow(program->pc, r); }
    std::string text(int r, int c, int n) const { return screenText(program->pc, r, c, n); }
    std::uint8_t attr(int r, int c) const { return program->pc.attributeAt(r, c); }

    // The editor as menu entry 2 runs it (white on blue set), on these keys.
    void runEditor(std::string_view typed)
    {
        keys.type(typed);
        setColour(con(), 15, 1);
        ReportImport import(program->console, program->files, program->reports);
        runMarketDataEditor(program->console, program->files, program->table, import, program->editor);
    }
    // The editor's h (holtfill) or l (leftholt) on the program's table.
    void runImport(ImportMode mode)
    {
        importReports(program->console, program->files, program->reports, program->table, mode);
    }
    // Whether the text stood anywhere on the screen at any wait for a key.
    bool anyScreenShows(std::string_view text) const
    {
        for (const std::string& screen : keys.screensAtWaits) {
            if (screen.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
};
