#pragma once
// pbond fit's output: both models' least-squares coefficients beside the
// fixed ones, as text or as one JSON object.

#include <iosfwd>
#include <string>

#include "series/backtest_refit.h"

void printFitText(const BacktestMonths& months, const ModelsFit& fit, std::ostream& out);
void printFitJson(const BacktestMonths& months, const ModelsFit& fit, std::ostream& out);

// What --save writes: the coefficients kept to five places, with the
// command that made them. False, with `problem` set, when a model was not
// estimated.
bool fitCoefficientsText(const ModelsFit& fit, const std::string& madeBy, std::string& text, std::string& problem);
