#pragma once
// Decimal: a fixed-point number with exactly five decimal places, held as a
// scaled signed 64-bit integer (value x 100000). Products and quotients are
// cut toward zero; sums wrap. No floating point anywhere.

#include <cstdint>

#include "common/text_line.h"

struct Decimal {
    std::int64_t stored = 0; // the value times 100000

    friend constexpr bool operator==(Decimal a, Decimal b) { return a.stored == b.stored; }
};

// The stored integer as a Decimal (for constants: fromStored(813000) is 8.13).
constexpr Decimal fromStored(std::int64_t stored)
{
    return Decimal{stored};
}

Decimal decimalAdd(Decimal a, Decimal b);
Decimal decimalSubtract(Decimal a, Decimal b);
Decimal decimalNegate(Decimal a);
Decimal decimalMultiply(Decimal a, Decimal b);
// a / b, cut toward zero, and whether the divisor was zero (the value is then
// 0): the fault is part of the result.
struct Quotient {
    Decimal value{};
    bool byZero = false;
};
Quotient decimalQuotient(Decimal a, Decimal b);
Decimal decimalFromInteger(std::int32_t value);
std::int16_t decimalIntegerPart(Decimal a);

enum class Order { less, equal, greater };
Order decimalCompare(Decimal a, Decimal b);

// Always 19 characters, right-aligned, five decimals.
TextLine decimalToText(Decimal a);
// Sets errorStatus to 0, or to 1 when the text is not a number of the
// accepted shape; a rejected text gives 0.
Decimal decimalFromText(const TextLine& text, std::uint8_t& errorStatus);

// A whole number as 6 characters, right-aligned, the sign just before the
// first digit.
TextLine integerText(std::int16_t value);
// integerText without its leading blanks.
TextLine bareIntegerText(std::int16_t value);
