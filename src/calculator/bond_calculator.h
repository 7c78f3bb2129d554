#pragma once

struct Program;

// Menu entry 6: the yield-to-price calculator.
void runBondCalculator(Program& program);
