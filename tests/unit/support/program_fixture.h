/*
 * Bundles a scripted key source and the Program built on it with short accessors, so a test can
 * feed keys and then read back rows, text and attributes.
 */
#pragma once
// A fresh program driven by the script front end, for screen tests.

#include <memory>
#include <string>

#include "frontend/script_front_end.h"
#include "shell/program.h"

struct ScriptedProgram {
    // Declared before program, whose initializer takes it.
    ScriptFrontEnd keys;
    std::unique_ptr<Program> program = std::make_unique<Program>(keys);

    Program& p() { return *program; }
    PcModel& pc() { return program->pc; }
    Console& con() { return program->console; }
    std::string row(int r) const { return screenRow(program->pc, r); }
    std::string text(int r, int c, int n) const { return screenText(program->pc, r, c, n); }
    std::uint8_t attr(int r, int c) const { return program->pc.attributeAt(r, c); }
};
