/*
 * Checks fixed-point decimals held as a 64-bit count of hundred-thousandths, so 8.13 is stored as
 * 813000. The arithmetic tests compare stored integers, which makes cutting and wrapping visible
 * to the last digit. The text tests go both ways: stored values to padded text of fixed width, and
 * typed text to a stored value with a status. The last test covers the text of 16-bit integers.
 */
#include "decimal/decimal.h"

#include <gtest/gtest.h>

#include <tuple>

#include <limits>
#include <string>

namespace {

// Takes the raw count, not the number it stands for: d(1) is 0.00001, while decimalFromInteger(1)
// is stored as 100000.
Decimal d(std::int64_t stored)
{
    return fromStored(stored);
}

std::string text(Decimal v)
{
    return std::string(decimalToText(v).view());
}

struct ArithmeticCase {
    const char* what;
    Decimal result;
    std::int64_t expected;
};

TEST(DecimalArithmetic, ProductsAndQuotientsAreCutTowardZero)
{
    // A product of two stored values carries the scale twice, so it is divided by 100000 once:
    // 145876 x 714000 = 104155464000, which gives 1041554.64 and is cut to 1041554. Cutting drops
    // the fraction whatever the sign, so -2 / 3 is -66666 and not -66667. The last two rows fix
    // what happens at the 64-bit limits: the sum wraps to the most negative value, and that value
    // is its own negation.
    const ArithmeticCase cases[] = {
        {"8.13 x 100", decimalMultiply(d(813000), decimalFromInteger(100)), 81300000},
        {"10.75 / 100", decimalQuotient(d(1075000), decimalFromInteger(100)).value, 10750},
        {"1 / 3", decimalQuotient(decimalFromInteger(1), decimalFromInteger(3)).value, 33333},
        {"2 / 3", decimalQuotient(decimalFromInteger(2), decimalFromInteger(3)).value, 66666},
        {"-2 / 3", decimalQuotient(decimalFromInteger(-2), decimalFromInteger(3)).value, -66666},
        {"2 / -3", decimalQuotient(decimalFromInteger(2), decimalFromInteger(-3)).value, -66666},
        {"67 / 368", decimalQuotient(decimalFromInteger(67), decimalFromInteger(368)).value, 18206},
        {"1.5 x 0.00001", decimalMultiply(d(150000), d(1)), 1},
        {"-1.5 x 0.00001", decimalMultiply(d(-150000), d(1)), -1},
        {"-1.5 x -0.00001", decimalMultiply(d(-150000), d(-1)), 1},
        {"1.45876 x 7.14", decimalMultiply(d(145876), d(714000)), 1041554},
        {"sum", decimalAdd(d(250), d(-1000)), -750},
        {"difference", decimalSubtract(d(250), d(1000)), -750},
        {"negation", decimalNegate(d(725000)), -725000},
        {"from integer -5", decimalFromInteger(-5), -500000},
        {"sum wraps", decimalAdd(d(std::numeric_limits<std::int64_t>::max()), d(1)),
         std::numeric_limits<std::int64_t>::min()},
        {"most negative negated", decimalNegate(d(std::numeric_limits<std::int64_t>::min())),
         std::numeric_limits<std::int64_t>::min()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.result.stored, c.expected) << c.what;
    }
}

TEST(DecimalArithmetic, QuotientByZeroGivesZeroAndSaysSo)
{
    // 0 / 5 and 5 / 0 both give a stored 0, so only byZero tells a true zero from a division by
    // zero.
    for (const auto& [a, b, stored, byZero] :
         {std::tuple{5, 0, 0, true}, {0, 0, 0, true}, {0, 5, 0, false}, {-2, 3, -66666, false}}) {
        const Quotient q = decimalQuotient(decimalFromInteger(a), decimalFromInteger(b));
        EXPECT_EQ(q.value.stored, stored) << a << " / " << b;
        EXPECT_EQ(q.byZero, byZero) << a << " / " << b;
    }
}

TEST(DecimalArithmetic, ResultMayOverwriteAnOperand)
{
    // The target is the first operand in the product and the divisor in the quotient, where 3 / 3
    // must still give 1, stored as 100000.
    Decimal x = d(813000);
    const Decimal y = d(300000);
    x = decimalMultiply(x, y);
    EXPECT_EQ(x, decimalMultiply(d(813000), y));
    Decimal z = d(300000);
    z = decimalQuotient(y, z).value;
    EXPECT_EQ(z.stored, 100000);
}

TEST(DecimalArithmetic, IntegerPartCutsTowardZeroThenTo16Bits)
{
    // After the fraction is cut, the low 16 bits are kept as a signed number: 32768 becomes
    // -32768, -32769 becomes 32767 and 65536 becomes 0.
    const std::pair<std::int64_t, std::int16_t> cases[] = {
        {-150000, -1},       {-199999, -1},        {199999, 1},          {99999, 0},
        {3276700000, 32767}, {3276800000, -32768}, {-3276900000, 32767}, {6553600000, 0},
    };
    for (const auto& [stored, expected] : cases) {
        EXPECT_EQ(decimalIntegerPart(d(stored)), expected) << stored;
    }
}

TEST(DecimalArithmetic, CompareIsSignedOn64Bits)
{
    EXPECT_EQ(decimalCompare(d(-1), d(1)), Order::less);
    EXPECT_EQ(decimalCompare(d(5), d(5)), Order::equal);
    // The difference of these two does not fit in 64 bits and would wrap to -1, so a comparison by
    // subtraction would answer less.
    EXPECT_EQ(decimalCompare(d(std::numeric_limits<std::int64_t>::max()), d(std::numeric_limits<std::int64_t>::min())),
              Order::greater);
}

TEST(DecimalText, NineteenCharactersRightAligned)
{
    // The width is a sign, 12 integer digits, the point and 5 decimals. From 10^17 stored the
    // integer part needs a 13th digit, which is dropped: 1000000000000 shows as 0.00000, and its
    // negative keeps the sign as -0.00000.
    const std::pair<std::int64_t, std::string> cases[] = {
        {0, std::string(12, ' ') + "0.00000"},
        {1, std::string(12, ' ') + "0.00001"},
        {-1, std::string(11, ' ') + "-0.00001"},
        {-50000, std::string(11, ' ') + "-0.50000"},
        {150000, std::string(12, ' ') + "1.50000"},
        {-150000, std::string(11, ' ') + "-1.50000"},
        {813000, std::string(12, ' ') + "8.13000"},
        {1075000, std::string(11, ' ') + "10.75000"},
        {123456789, std::string(9, ' ') + "1234.56789"},
        {99999999999999999, " 999999999999.99999"},
        {-99999999999999999, "-999999999999.99999"},
        {100000000000000000, std::string(12, ' ') + "0.00000"},
        {-100000000000000000, std::string(11, ' ') + "-0.00000"},
        // The most negative value has its true magnitude; only the lowest
        // 12 integer digits show: 92233720368547.75808.
        {std::numeric_limits<std::int64_t>::min(), "-233720368547.75808"},
    };
    for (const auto& [stored, expected] : cases) {
        EXPECT_EQ(text(d(stored)), expected) << stored;
        EXPECT_EQ(decimalToText(d(stored)).size(), 19u);
    }
}

TEST(DecimalText, AcceptedShapes)
{
    // The integer part may be missing before a point, and a negative zero is stored as plain 0.
    // The longest forms here have 12 integer digits and 5 decimals.
    const std::pair<const char*, std::int64_t> cases[] = {
        {"8.13", 813000},
        {".5", 50000},
        {"-.5", -50000},
        {"007", 700000},
        {"123456789012", 12345678901200000},
        {"1.12345", 112345},
        {"-0", 0},
        {"-0.0", 0},
        {"999999999999.99999", 99999999999999999},
        {"0.00001", 1},
        {"-7.25", -725000},
    };
    for (const auto& [input, stored] : cases) {
        // Starts at a value that is neither outcome, so the 0 expected below must have been
        // written by the call.
        std::uint8_t status = 9;
        EXPECT_EQ(decimalFromText(input, status).stored, stored) << input;
        EXPECT_EQ(status, 0) << input;
    }
}

TEST(DecimalText, RejectedShapesGiveZeroAndStatusOne)
{
    // Digits are counted as typed, whatever they are worth: 0000000000001 has 13 integer digits
    // and 1.500000 has six decimals, so both are refused although their values would fit. A point
    // needs a digit after it, so 5. fails where .5 passes.
    const char* cases[] = {"5.",
                           ".",
                           "",
                           "-",
                           "--1",
                           "1.2.3",
                           " 1",
                           "1 ",
                           "+1",
                           "1e5",
                           "12a",
                           "1,5",
                           "1234567890123",
                           "1.123456",
                           "0000000000001",
                           "1.500000",
                           "1-",
                           "-1-",
                           "\t1"};
    for (const char* input : cases) {
        std::uint8_t status = 0;
        EXPECT_EQ(decimalFromText(input, status).stored, 0) << '"' << input << '"';
        EXPECT_EQ(status, 1) << '"' << input << '"';
    }
}

TEST(IntegerText, SixCharactersSignBeforeTheFirstDigit)
{
    // Six characters are just enough for -32768, the longest 16-bit value.
    const std::pair<std::int16_t, const char*> cases[] = {
        {0, "     0"},      {5, "     5"},      {-12, "   -12"},  {32767, " 32767"},
        {-32768, "-32768"}, {-32767, "-32767"}, {1994, "  1994"},
    };
    for (const auto& [value, expected] : cases) {
        EXPECT_EQ(integerText(value), expected) << value;
    }
    EXPECT_EQ(bareIntegerText(-12), "-12");
}

} // namespace
