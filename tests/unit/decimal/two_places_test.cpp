/*
 * Checks that a stored Decimal is shown with two decimals by dropping the last three, and that the
 * calculator form puts blanks before the same text.
 */
#include "decimal/two_places.h"

#include <gtest/gtest.h>

namespace {

TEST(TwoPlaceText, CutNeverRounded)
{
    // 999 units are 0.00999 and show as 0.00.
    const std::pair<std::int64_t, const char*> cases[] = {
        {813000, "8.13"},     {1075000, "10.75"}, {5000, "0.05"},   {12345678, "123.45"}, {714214, "7.14"},
        {99999, "0.99"},      {999999, "9.99"},   {999, "0.00"},    {-125000, "-1.25"},   {-50000, "-0.50"},
        {10000000, "100.00"}, {1, "0.00"},        {148014, "1.48"},
    };
    for (const auto& [stored, expected] : cases) {
        EXPECT_EQ(twoPlaceText(fromStored(stored)), expected) << stored;
    }
}

TEST(TwoPlaceText, CalculatorFormLinesUpUnderSixCharacterNumbers)
{
    // One digit before the point gets two blanks, more digits get one. A minus is not counted, so
    // -1.25 takes seven characters.
    const std::pair<std::int64_t, const char*> cases[] = {
        {813000, "  8.13"}, {1075000, " 10.75"},  {148014, "  1.48"}, {10000000, " 100.00"},
        {1, "  0.00"},      {-125000, "  -1.25"}, {750000, "  7.50"},
    };
    for (const auto& [stored, expected] : cases) {
        EXPECT_EQ(twoPlaceCalculatorText(fromStored(stored)), expected) << stored;
    }
}

} // namespace
