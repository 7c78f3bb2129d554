#pragma once
// A backtest's summary as lines of at most 72 characters, for the command
// line's text and the accuracy table's document alike: the period, what a
// bonds month earns, the strategies' figures, the forecasts' figures, and in
// words which forecast beat "no change" and by how much.

#include <cstddef>
#include <string>
#include <vector>

#include "series/backtest.h"

inline constexpr std::size_t summaryWidth = 72;

// "1 month", "51 months".
std::string countOf(std::size_t n, const std::string& thing);

// A floating-point figure with `decimals` places, as the summary shows it;
// "-" for none.
std::string fixedFigure(std::optional<double> value, int decimals);
// A p-value: three places, or "<0.001".
std::string pValueText(double p);

// The text, wrapped at word breaks, the later lines indented.
void wrapInto(std::vector<std::string>& lines, const std::string& text, std::size_t indent);

std::vector<std::string> backtestSummary(const BacktestResult& result);
