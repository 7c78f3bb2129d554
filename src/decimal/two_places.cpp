/*
 * Cuts a Decimal to two places by splitting off the whole part, then taking the integer part of a
 * hundred times the remainder. The sign is removed first and put back as text, so the split sees a
 * magnitude.
 */
#include "decimal/two_places.h"

namespace {

TextLine nonNegativeText(Decimal v)
{
    const std::int16_t whole = decimalIntegerPart(v);
    const Decimal fraction = decimalSubtract(v, decimalFromInteger(whole));
    const std::int16_t hundredths = decimalIntegerPart(decimalMultiply(fraction, decimalFromInteger(100)));
    TextLine decimals = bareIntegerText(hundredths);
    // 8.05 gives 5 hundredths, which needs the zero to read 8.05, not 8.5.
    if (decimals.size() == 1) {
        decimals = TextLine("0") + decimals;
    }
    return bareIntegerText(whole).append(".").append(decimals);
}

} // namespace

TextLine twoPlaceText(Decimal value)
{
    if (value.stored < 0) {
        return TextLine("-") + nonNegativeText(decimalNegate(value));
    }
    return nonNegativeText(value);
}

TextLine twoPlaceCalculatorText(Decimal value)
{
    TextLine text(" ");
    if (decimalIntegerPart(value) < 10) {
        text.append(" ");
    }
    return text.append(twoPlaceText(value));
}
