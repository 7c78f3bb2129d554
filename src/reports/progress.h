#pragma once
// The "Reading Holt Files..." display and its percentage while an import
// runs. It is never erased here: the editor redraws when the import returns.

#include "console/console.h"
#include "reports/report_state.h"

void startProgress(Console& con, ReportState& reports);
// One step before each keyword search; the figure shown is cut, not rounded,
// so a leftholt import ends at 99.
void stepProgress(Console& con, ReportState& reports, ImportMode mode);
