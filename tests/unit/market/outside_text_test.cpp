// Whole numbers and figures from outside text: the shapes and the ranges.

#include "market/outside_text.h"

#include <gtest/gtest.h>

namespace {

// A text of the wrong shape and a number outside the limits get different messages. The limits
// here are those of a signed 16-bit number, and the long row of nines must still count as out of
// range although a 64-bit long could not hold it.
TEST(OutsideText, WholeNumbersTellAShapeFromARange)
{
    const struct {
        const char* text;
        bool ok;
        long value;
        const char* problem;
    } cases[] = {
        {"-32768", true, -32768, ""},
        {"32767", true, 32767, ""},
        {"007", true, 7, ""},
        {"-0", true, 0, ""},
        {"32768", false, 0, "\"32768\" is out of range (-32768 to 32767)"},
        {"-99999999999999999999999", false, 0, "\"-99999999999999999999999\" is out of range (-32768 to 32767)"},
        {"+5", false, 0, "\"+5\" is not a whole number"},
        {"", false, 0, "\"\" is not a whole number"},
        {"-", false, 0, "\"-\" is not a whole number"},
        {" 5", false, 0, "\" 5\" is not a whole number"},
    };
    for (const auto& c : cases) {
        long value = 0;
        std::string problem;
        EXPECT_EQ(readWholeNumber(c.text, -32768, 32767, value, problem), c.ok) << c.text;
        // After a refusal the value is not compared, so those rows simply carry 0.
        EXPECT_EQ(c.ok ? value : 0, c.value) << c.text;
        EXPECT_EQ(problem, c.problem) << c.text;
    }
}

} // namespace
