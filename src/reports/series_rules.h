#pragma once
// Which line of a report holds each series, and where on that line its figure
// stands. The order is the order the lines must have in the file: each
// keyword is sought only below the line that matched the one before.

#include <array>
#include <cstdint>
#include <string_view>

struct SeriesRule {
    std::string_view keyword;
    // Columns counted from 1; an end-of-line rule takes the figure that ends
    // the line instead (the prime rate is printed flush right).
    bool endOfLine = false;
    std::int16_t firstColumn = 0;
    std::int16_t lastColumn = 0;
    std::int16_t series = 0; // row of the market table, 1 to 8
};

inline constexpr std::array<SeriesRule, 8> seriesRules{{
    {"Poors 500", false, 1, 8, 3},
    {"Tokyo", false, 1, 10, 7},
    {"Toronto", false, 1, 10, 8},
    {"Canadian Dollar", false, 33, 42, 6},
    {"Japanese Yen", false, 33, 43, 5},
    {"Prime", true, 0, 0, 4},
    {"3 Month Bill", false, 38, 48, 2},
    {"30 Year", false, 35, 44, 1},
}};
