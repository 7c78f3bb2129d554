#pragma once
// The two fixed forecast models and the bonds-versus-bills comparison. Pure
// arithmetic on the market table: nothing here touches the screen.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "decimal/decimal.h"
#include "market/market_table.h"

struct CellRef {
    std::uint8_t column = presentMonth; // 1 to 3
    std::uint8_t series = 1;            // 1 to 8
};

enum class InputKind {
    cell,           // a
    difference,     // a - b
    relativeChange, // (a - b) / base, base being a or b
};

enum class RelativeBase { first, second };

struct ModelTerm {
    std::int64_t coefficientStored = 0; // the coefficient times 100000
    InputKind kind = InputKind::cell;
    CellRef first{};
    CellRef second{}; // unused for a single cell
    RelativeBase base = RelativeBase::first;
};

struct ForecastModel {
    std::span<const ModelTerm> terms;
};

extern const ForecastModel model1;
extern const ForecastModel model2;
// Both, in their order, for what is done to each.
inline constexpr std::array<const ForecastModel*, 2> fixedModels{&model1, &model2};

constexpr std::size_t maxModelTerms = 10;

// A model's terms with coefficients of their own (re-estimated ones, or read
// from a file), each kept to five places as the fixed ones are: the same
// inputs, order and cuts, so its forecast is the fixed model's arithmetic.
struct ModelWithCoefficients {
    std::array<ModelTerm, maxModelTerms> terms{};
    std::size_t termCount = 0;

    ForecastModel model() const { return ForecastModel{std::span<const ModelTerm>(terms.data(), termCount)}; }
};
// `stored` holds one coefficient per term of `base`, in term order.
ModelWithCoefficients withCoefficients(const ForecastModel& base, std::span<const std::int64_t> stored);

// A term's input in words of the series' keys: "bond30", "bond30[-1]",
// "bond30 - bond30[-1]", "(sp500 - sp500[-1]) / sp500[-1]".
std::string termDescription(const ModelTerm& term);

// Every step of one evaluation, so that the inputs and the cut products can
// be looked at one by one.
struct ForecastWorking {
    std::array<Decimal, maxModelTerms> inputs{};
    std::array<Decimal, maxModelTerms> products{};
    std::size_t termCount = 0;
    Decimal forecast{};
    bool divisionFault = false; // a relative change had a zero base
};

// A term's input; a relative change by a zero base gives 0, with byZero set.
Quotient termInput(const ModelTerm& term, const MarketTable& table);
ForecastWorking workOutForecast(const ForecastModel& model, const MarketTable& table);
// The forecast alone: a zero base counts as 0, as in workOutForecast.
Decimal evaluateForecast(const ForecastModel& model, const MarketTable& table);

struct HoldingComparison {
    Decimal bondYield{};
    Decimal bondReturn{};
    Decimal billYield{};
    Decimal billReturn{};
    bool divisionFault = false; // a present bond yield of 0, counted as a quotient of 0
};

HoldingComparison compareHoldings(Decimal presentBondYield, Decimal presentBillRate, Decimal forecast);
