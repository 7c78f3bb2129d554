#pragma once

struct Program;

enum class ImportMode { holtfill, leftholt };

// Fills the table from holt1.txt (and holt2.txt, holt3.txt in holtfill mode).
void importReports(Program& program, ImportMode mode);
