#include "calculator/bond_calculator.h"

#include "shell/program.h"

// Placeholder until the calculator lands.
void runBondCalculator(Program&) {}
