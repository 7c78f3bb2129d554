#pragma once

struct Program;

// The result block of the calculator from the print position (row 11): the
// coupon period on five lines, an empty row, the conventional bond's prices,
// an empty row and the zero bond's price. Inputs it cannot price give one
// line naming the input at fault instead. Leaves the print position at
// column 0 of the row after the last line.
void calculateBond(Program& program);
