#pragma once
// A backtest as a document for the accuracy table's viewer: one row a month
// under the viewer's fixed heading (date, actual yield, both models'
// predicted yields and money pots), then the summary and the skipped months.
// No line is longer than the viewer's text area, 72 characters.

#include <string>
#include <vector>

#include "series/backtest.h"

inline constexpr std::size_t documentWidth = 72;

std::vector<std::string> backtestDocument(const BacktestResult& result);
