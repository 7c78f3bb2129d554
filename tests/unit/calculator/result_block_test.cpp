/*
 * Checks the line that shows one price twice, as whole points with a rounded count of 32nds or
 * 16ths and as a decimal figure, by reading each field back from its columns.
 */
#include "calculator/result_block.h"

#include <gtest/gtest.h>

#include <string>

#include "support/program_fixture.h"

namespace {

TEST(ShowFractionalPrice, RoundsToTheNearestPartAndCarries)
{
    struct Case {
        std::int64_t stored;
        std::int16_t n;
        const char* points;
        const char* parts;
    };
    // 0.98437 x 32 = 31.49984 stays 31, while 0.03125 x 16 is exactly 0.5 and shows as 1.
    const Case cases[] = {
        {9999000, 32, "   100", "0 "},                                // 31.68 rounds to 32: a whole point
        {9998437, 32, "    99", "31"}, {1303125, 16, "    13", "1 "}, // an exact half rounds up
        {8014424, 32, "    80", "5 "}, {7866410, 32, "    78", "21"},
        {1321900, 16, "    13", "4 "}, {0, 16, "     0", "0 "},
    };
    for (const Case& c : cases) {
        ScriptedProgram sp;
        placeCursor(sp.con(), 5, 0);
        showFractionalPrice(sp.con(), fromStored(c.stored), c.n, "Label                              :");
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(sp.text(5, 0, 36), "Label                              :");
        // The fields join without gaps: label 36 columns, points 6, the dot, parts 2 and decimal
        // 19, which ends before column 64.
        EXPECT_EQ(sp.text(5, 36, 6), c.points);
        EXPECT_EQ(sp.text(5, 42, 1), ".");
        EXPECT_EQ(sp.text(5, 43, 2), c.parts);
        EXPECT_EQ(sp.text(5, 45, 19), std::string(decimalToText(fromStored(c.stored)).view()));
        EXPECT_EQ(sp.text(5, 64, 16), std::string(16, ' '));
        EXPECT_EQ(sp.con().printRow, 6);
        EXPECT_EQ(sp.con().printColumn, 0);
    }
}

} // namespace
