/*
 * Shows how far an import has got as a whole percentage, rewritten in place. startProgress zeroes
 * the shared step count and must come before the first stepProgress.
 */
#include "reports/progress.h"

namespace {
// Steps of a holtfill import: eight keywords in each of three files.
constexpr std::int32_t allSteps = 24;
} // namespace

void startProgress(Console& con, ReportState& reports)
{
    reports.progressStep = 0;
    printLineAt(con, 4, 25, "Reading Holt Files...");
    printLineAt(con, 5, 29, "Percent Completed");
}

void stepProgress(Console& con, ReportState& reports, ImportMode mode)
{
    ++reports.progressStep;
    placeCursor(con, 5, 25);
    Decimal q = decimalQuotient(decimalFromInteger(reports.progressStep), decimalFromInteger(allSteps)).value;
    // A leftholt import takes eight steps: 8/24 cut to 0.33333, tripled, gives 99.999, shown as
    // 99.
    if (mode == ImportMode::leftholt) {
        q = decimalMultiply(q, decimalFromInteger(3));
    }
    q = decimalMultiply(q, decimalFromInteger(100));
    printText(con, bareIntegerText(decimalIntegerPart(q)));
    newLine(con);
}
