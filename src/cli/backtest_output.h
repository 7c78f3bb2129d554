#pragma once
// A backtest as the command line gives it: its summary within 80 columns
// (and the month rows past them, when asked for), or the same figures as
// JSON or CSV.

#include <iosfwd>

#include "series/backtest.h"

void printBacktestText(const BacktestResult& result, std::ostream& out, bool wide);
void printBacktestJson(const BacktestResult& result, std::ostream& out);
void printBacktestCsv(const BacktestResult& result, std::ostream& out);
