#include "reports/import.h"

#include "shell/program.h"

// Placeholder until the import lands.
void importReports(Program&, ImportMode) {}
