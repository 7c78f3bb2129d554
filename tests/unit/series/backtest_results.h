#pragma once
// A backtest's result as the output tests make it by hand: the four
// strategies the fixed models give, labelled, their figures left to the test.

#include "series/backtest.h"

inline void addFixedStrategies(BacktestResult& r)
{
    for (const char* label : {"Model 1", "Model 2", "100% Bonds", "100% Bills"}) {
        StrategyOutcome s;
        s.label = label;
        r.strategies.push_back(s);
    }
}
