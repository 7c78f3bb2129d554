#pragma once

struct Program;

// Menu entry 3: the accuracy figures and bars in the graphics mode.
void showAccuracyChart(Program& program);
