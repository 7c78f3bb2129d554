#pragma once

#include <cstdint>

#include "decimal/decimal.h"

// The calculator's inputs; today's year is the market table's asOfYear.
struct CalculatorState {
    std::int16_t maturityMonth = 0;
    std::int16_t maturityDay = 0;
    std::int16_t maturityYear = 0;
    Decimal couponYield{};
    std::int16_t todayMonth = 0;
    std::int16_t todayDay = 0;
    Decimal marketYield{};
};
