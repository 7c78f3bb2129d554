#include "models/results_screen.h"

#include "shell/program.h"

// Placeholder until the models land.
void showModelResults(Program&) {}
TextLine formatDateLabel(Program&)
{
    return {};
}
