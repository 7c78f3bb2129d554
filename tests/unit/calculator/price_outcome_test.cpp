/*
 * Checks the printed row that shows a price in whole points and 32nds or 16ths, followed by its
 * decimal form.
 */
#include "calculator/price_outcome.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(FractionalPriceRow, RoundsToTheNearestPartAndCarries)
{
    struct Case {
        std::int64_t stored;
        std::int16_t n;
        const char* points;
        const char* parts;
    };
    // The parts are the fraction times n, rounded: 80.14424 has 0.14424 * 32 = 4.6, so 5; 13.03125
    // has exactly half a 16th, so 1.
    const Case cases[] = {
        {9999000, 32, "   100", "0 "},                                // 31.68 rounds to 32: a whole point
        {9998437, 32, "    99", "31"}, {1303125, 16, "    13", "1 "}, // an exact half rounds up
        {8014424, 32, "    80", "5 "}, {7866410, 32, "    78", "21"},
        {1321900, 16, "    13", "4 "}, {0, 16, "     0", "0 "},
    };
    for (const Case& c : cases) {
        const std::string row(
            fractionalPriceRow(fromStored(c.stored), c.n, "Label                              :").view());
        SCOPED_TRACE(c.stored);
        // Fixed columns: 36 for the label, 6 for the points, the point, then 2 for the parts, set
        // to the left.
        EXPECT_EQ(row.substr(0, 36), "Label                              :");
        EXPECT_EQ(row.substr(36, 6), c.points);
        EXPECT_EQ(row.substr(42, 1), ".");
        EXPECT_EQ(row.substr(43, 2), c.parts);
        EXPECT_EQ(row.substr(45), std::string(decimalToText(fromStored(c.stored)).view()));
    }
}

} // namespace
