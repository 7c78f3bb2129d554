#pragma once
// A backtest as the command line gives it: a summary and the month rows as
// text, or the same figures as JSON or CSV.

#include <iosfwd>

#include "series/backtest.h"

void printBacktestText(const BacktestResult& result, std::ostream& out);
void printBacktestJson(const BacktestResult& result, std::ostream& out);
void printBacktestCsv(const BacktestResult& result, std::ostream& out);
