#pragma once
// A bond priced from its yield, as one value: the coupon period, the accrued
// interest, the payments left and both bonds' prices, or the fault that stops
// the calculation. The calculator's result block draws it; `pbond price`
// prints or serialises it.

#include <array>
#include <cstddef>
#include <cstdint>

#include "calculator/bond_prices.h"
#include "calculator/coupon_dates.h"
#include "common/text_line.h"
#include "decimal/decimal.h"

struct PriceOutcome {
    CouponPeriod period{};
    BondPrices prices{}; // meaningful only without a fault
    // The first fault, of the coupon period or of the prices; none when the
    // bond was priced.
    BondFault fault = BondFault::none;
};

// Everything is worked out before anything is shown, so that a fault
// replaces the whole result block.
PriceOutcome priceBond(CivilDate maturity, CivilDate today, Decimal couponYield, Decimal marketYield);

// The line that names the input at fault ("1) Maturity Month must be from 1
// to 12"); empty for none.
TextLine bondFaultMessage(BondFault fault);
// The same fault in `pbond price`'s terms, its options for the numbered
// inputs ("--maturity: month must be from 1 to 12"); empty for none.
const char* bondFaultOptionMessage(BondFault fault);

// The result block's labels, each ending where its figure starts.
inline constexpr std::array<const char*, 4> couponPeriodLabels{
    "The number of days from last       :  ",
    "The number of days to next payment :  ",
    "Days in this coupon period         :  ",
    "Accrued                            :  ",
};
inline constexpr const char* paymentsRemainingLabel = "Number of payments remaining       :  ";
inline constexpr const char* conventionalHeading = "** Conventional Bond **                 32nds            Decimal";
inline constexpr const char* withAccruedLabel = "Invoice Price w/Accruded           :";
inline constexpr const char* withoutAccruedLabel = "Invoice Price wo/Accruded          :";
inline constexpr const char* zeroHeading = "** Zero Bond **                         16ths            Decimal";
inline constexpr const char* zeroPriceLabel = "Invoice Price                      :";

// One price line: the label, whole points, a point, the N-ths (rounded to the
// nearest, halves up, a blank after one digit), then the price's full text.
TextLine fractionalPriceRow(Decimal price, std::int16_t n, const TextLine& label);

// The result block as text, rows 11 to 22 of the calculator: the coupon
// period on five lines, an empty row, the conventional bond's heading and two
// prices, an empty row, the zero bond's heading and price. A fault gives only
// its message, in the first row.
constexpr std::size_t priceRowCount = 12;
std::array<TextLine, priceRowCount> priceOutcomeRows(const PriceOutcome& outcome);
