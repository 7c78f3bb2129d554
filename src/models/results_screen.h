#pragma once

#include "common/text_line.h"

struct Program;

// Rows 12 to 23 of the results screen: both models' forecasts and holdings.
void showModelResults(Program& program);
TextLine formatDateLabel(Program& program);
