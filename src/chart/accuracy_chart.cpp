#include "chart/accuracy_chart.h"

#include "shell/program.h"

// Placeholder until the chart lands.
void showAccuracyChart(Program&) {}
