#pragma once

#include <cstdint>

#include "decimal/decimal.h"

// The calculator's inputs. Today's year is its own: a visit never changes
// the market table or what a save writes.
struct CalculatorState {
    std::int16_t maturityMonth = 0;
    std::int16_t maturityDay = 0;
    std::int16_t maturityYear = 0;
    Decimal couponYield{};
    std::int16_t todayMonth = 0;
    std::int16_t todayDay = 0;
    std::int16_t todayYear = 0;
    Decimal marketYield{};
};

// The inputs every visit starts from.
constexpr std::int16_t startingMaturityMonth = 8;
constexpr std::int16_t startingMaturityDay = 15;
constexpr std::int16_t startingMaturityYear = 2014;
constexpr Decimal startingCouponYield = fromStored(813000);
constexpr std::int16_t startingTodayMonth = 10;
constexpr std::int16_t startingTodayDay = 21;
constexpr std::int16_t startingTodayYear = 1994;
constexpr Decimal startingMarketYield = fromStored(1075000);
