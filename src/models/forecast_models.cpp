/*
 * Computes a forecast as the sum of coefficient times input over a model's terms, and compares
 * holding bonds with holding bills under a given forecast. The two models are constant lists; each
 * term names table cells by column and series and says how they combine. workOutForecast first
 * turns the terms into inputs through termInput, then multiplies and adds them in list order,
 * keeping inputs and products beside the result. A zero divisor does not stop the work but is
 * carried along as a flag.
 */
#include "models/forecast_models.h"

#include <algorithm>

namespace {

constexpr CellRef at(std::uint8_t column, std::uint8_t series)
{
    return CellRef{column, series};
}

constexpr ModelTerm cellTerm(std::int64_t stored, CellRef a)
{
    // The empty second cell and the base only fill the struct; termInput reads neither for this
    // kind.
    return ModelTerm{stored, InputKind::cell, a, {}, RelativeBase::first};
}

constexpr ModelTerm differenceTerm(std::int64_t stored, CellRef a, CellRef b)
{
    return ModelTerm{stored, InputKind::difference, a, b, RelativeBase::first};
}

constexpr ModelTerm relativeTerm(std::int64_t stored, CellRef a, CellRef b, RelativeBase base)
{
    return ModelTerm{stored, InputKind::relativeChange, a, b, base};
}

constexpr auto P = presentMonth;
constexpr auto M1 = oneMonthBack;
constexpr auto M2 = twoMonthsBack;

// The stock index change is measured against last month here, and against
// this month in model 2.
constexpr std::array<ModelTerm, 7> model1Terms{
    cellTerm(145876, at(P, 1)),
    cellTerm(-2500, at(P, 2)),
    relativeTerm(84091, at(P, 3), at(M1, 3), RelativeBase::second),
    cellTerm(-189, at(P, 4)),
    cellTerm(-73103, at(M1, 1)),
    cellTerm(25830, at(M2, 1)),
    cellTerm(4360, at(M1, 2)),
};

constexpr std::array<ModelTerm, 10> model2Terms{
    cellTerm(98099, at(P, 1)),
    cellTerm(2082, at(P, 2)),
    relativeTerm(327, at(P, 3), at(M1, 3), RelativeBase::first),
    relativeTerm(-72221, at(P, 5), at(M1, 5), RelativeBase::first),
    relativeTerm(-282578, at(P, 6), at(M1, 6), RelativeBase::first),
    relativeTerm(90859, at(P, 7), at(M1, 7), RelativeBase::first),
    relativeTerm(113894, at(P, 8), at(M1, 8), RelativeBase::first),
    differenceTerm(52674, at(P, 1), at(M1, 1)),
    differenceTerm(-22861, at(M1, 1), at(M2, 1)),
    differenceTerm(-4309, at(P, 2), at(M1, 2)),
};

// Both loops over terms stop at maxModelTerms without notice, so a longer list would lose its last
// terms; this stops the build instead.
static_assert(model2Terms.size() <= maxModelTerms);

Decimal cell(const MarketTable& table, CellRef ref)
{
    // Series run 1 to 8 and index the column directly, as its element 0 is unused.
    return tableColumn(table, ref.column)[ref.series];
}

} // namespace

const ForecastModel model1{model1Terms};
const ForecastModel model2{model2Terms};

ModelWithCoefficients withCoefficients(const ForecastModel& base, std::span<const std::int64_t> stored)
{
    ModelWithCoefficients out;
    // The shortest length decides: five coefficients for model 2 give a model of its first five
    // terms, and the others drop out rather than keep their base coefficients.
    out.termCount = std::min({base.terms.size(), stored.size(), maxModelTerms});
    for (std::size_t i = 0; i < out.termCount; ++i) {
        out.terms[i] = base.terms[i];
        out.terms[i].coefficientStored = stored[i];
    }
    return out;
}

// A present cell carries no suffix, so model 1's third term reads "(sp500 - sp500[-1]) /
// sp500[-1]".
std::string termDescription(const ModelTerm& term)
{
    const auto name = [](CellRef ref) {
        std::string text = seriesKeys[ref.series];
        if (ref.column == oneMonthBack) {
            text += "[-1]";
        } else if (ref.column == twoMonthsBack) {
            text += "[-2]";
        }
        return text;
    };
    switch (term.kind) {
    case InputKind::cell:
        return name(term.first);
    case InputKind::difference:
        return name(term.first) + " - " + name(term.second);
    case InputKind::relativeChange:
        return "(" + name(term.first) + " - " + name(term.second) + ") / " +
               name(term.base == RelativeBase::first ? term.first : term.second);
    }
    return {};
}

Quotient termInput(const ModelTerm& term, const MarketTable& table)
{
    const Decimal a = cell(table, term.first);
    switch (term.kind) {
    case InputKind::cell:
        return Quotient{a, false};
    case InputKind::difference:
        return Quotient{decimalSubtract(a, cell(table, term.second)), false};
    case InputKind::relativeChange: {
        const Decimal b = cell(table, term.second);
        // With 110 now and 100 a month back, base first gives 10 / 110 and base second 10 / 100.
        return decimalQuotient(decimalSubtract(a, b), term.base == RelativeBase::first ? a : b);
    }
    }
    return Quotient{};
}

ForecastWorking workOutForecast(const ForecastModel& model, const MarketTable& table)
{
    ForecastWorking work;
    work.termCount = model.terms.size() < maxModelTerms ? model.terms.size() : maxModelTerms;
    for (std::size_t i = 0; i < work.termCount; ++i) {
        const Quotient input = termInput(model.terms[i], table);
        work.inputs[i] = input.value;
        // Once set, the flag stays set while the sum goes on with input.value, so check it before
        // relying on the forecast.
        work.divisionFault = work.divisionFault || input.byZero;
    }
    // Each product is cut on its own before it is added: the last digit
    // depends on it.
    for (std::size_t i = 0; i < work.termCount; ++i) {
        work.products[i] = decimalMultiply(fromStored(model.terms[i].coefficientStored), work.inputs[i]);
        work.forecast = decimalAdd(work.forecast, work.products[i]);
    }
    return work;
}

Decimal evaluateForecast(const ForecastModel& model, const MarketTable& table)
{
    // The division flag is dropped here; a caller that needs it uses workOutForecast.
    return workOutForecast(model, table).forecast;
}

HoldingComparison compareHoldings(Decimal presentBondYield, Decimal presentBillRate, Decimal forecast)
{
    const Decimal twelve = decimalFromInteger(12);
    // The change is a share of the present yield, positive when the forecast is lower. A yield of
    // 8 and a forecast of 7.5 give 0.0625, then 6.25 percent, then 75 over twelve months, so
    // bondYield is 83. Dividing first matters: the quotient is held to the decimal's places before
    // it is multiplied, and another order could change the last digits.
    const Quotient change = decimalQuotient(decimalSubtract(presentBondYield, forecast), presentBondYield);
    Decimal q = decimalMultiply(change.value, decimalFromInteger(100));
    q = decimalMultiply(q, twelve);
    HoldingComparison h;
    // Set only by a present bond yield of 0, the one divisor here that can be zero.
    h.divisionFault = change.byZero;
    h.bondYield = decimalAdd(q, presentBondYield);
    // Twelve is never zero.
    h.bondReturn = decimalQuotient(h.bondYield, twelve).value;
    h.billYield = presentBillRate;
    h.billReturn = decimalQuotient(presentBillRate, twelve).value;
    return h;
}
