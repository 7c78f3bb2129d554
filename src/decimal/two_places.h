#pragma once
// The two-place display of a Decimal: integer part, point, two decimals,
// cut and never rounded.

#include "decimal/decimal.h"

// The bare text: 8.13, 10.75, 0.05, -1.25.
TextLine twoPlaceText(Decimal value);
// The calculator form: the bare text with one leading blank, and a second one
// when the integer part is below 10 (every negative value included).
TextLine twoPlaceCalculatorText(Decimal value);
