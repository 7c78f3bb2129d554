#pragma once
// A backtest as an SVG picture: above, the 30-year yield month by month with
// both models' forecasts of it; below, the value of 100 in each of the four
// strategies. Dated and figured axes, in the PC's colours on its blue. Whole
// pixels worked out from the Decimals' stored integers: no floating point.

#include <string>

#include "series/backtest.h"

std::string backtestSvg(const BacktestResult& result);
