#pragma once
// The accuracy chart's figures from a backtest: its four strategies and the
// months it covered.

#include "chart/chart_figures.h"
#include "series/backtest.h"

ChartFigures backtestChartFigures(const BacktestResult& result);
