#include "series/backtest.h"

#include "models/forecast_models.h"

namespace {

constexpr Decimal hundred = fromStored(10000000);
constexpr Decimal twelve = fromStored(1200000);

Decimal absolute(Decimal a)
{
    return a.stored < 0 ? decimalNegate(a) : a;
}

int sign(Decimal a)
{
    return a.stored < 0 ? -1 : a.stored > 0 ? 1 : 0;
}

// v + v x r / 100, the product and the quotient each cut.
Decimal grow(Decimal value, Decimal percent)
{
    return decimalAdd(value, decimalQuotient(decimalMultiply(value, percent), hundred).value);
}

} // namespace

int monthsInPeriod(const BacktestPeriod& period)
{
    const int count = (period.toYear - period.fromYear) * 12 + (period.toMonth - period.fromMonth) + 1;
    return count > 0 ? count : 0;
}

BacktestResult runBacktest(const SeriesSet& set, const BacktestPeriod& period)
{
    BacktestResult result;
    result.period = period;
    result.monthsAsked = monthsInPeriod(period);
    result.months.reserve(static_cast<std::size_t>(result.monthsAsked));

    std::array<Decimal, strategyCount> values{hundred, hundred, hundred, hundred};
    std::array<Decimal, forecastCount> errorSums{};
    std::array<int, forecastCount> hits{};
    const int firstMonth = period.fromYear * 12 + (period.fromMonth - 1);
    for (int m = 0; m < result.monthsAsked; ++m) {
        const int count = firstMonth + m;
        const CivilDate date = dayOfMonth(count / 12, count % 12 + 1, period.day);
        const TableForDate built = buildTableForDate(set, date);
        if (built.gap.series != 0) {
            result.skipped.push_back({date, "table: " + describeSeriesGap(set, built.gap)});
            continue;
        }
        const CivilDate actualDate = monthsAway(date, 1);
        const SeriesValue actual = seriesValueFor(set, 1, actualDate);
        if (actual.gap.series != 0) {
            result.skipped.push_back({date, "actual: " + describeSeriesGap(set, actual.gap)});
            continue;
        }

        const MarketTable& table = built.table;
        BacktestMonth month;
        month.date = date;
        month.actualDate = actualDate;
        month.bondYield = table.presentColumn[1];
        month.billRate = table.presentColumn[2];
        month.actual = actual.value;
        month.forecasts = {evaluateForecast(model1, table), evaluateForecast(model2, table)};
        for (std::size_t k = 0; k < 2; ++k) {
            const HoldingComparison h = compareHoldings(month.bondYield, month.billRate, month.forecasts[k]);
            month.positions[k] =
                decimalCompare(h.bondReturn, h.billReturn) == Order::greater ? Holding::bonds : Holding::bills;
        }
        const HoldingComparison realised = compareHoldings(month.bondYield, month.billRate, month.actual);
        month.bondReturn = realised.bondReturn;
        month.billReturn = realised.billReturn;

        const auto returnOf = [&](Holding h) { return h == Holding::bonds ? month.bondReturn : month.billReturn; };
        values[0] = grow(values[0], returnOf(month.positions[0]));
        values[1] = grow(values[1], returnOf(month.positions[1]));
        values[2] = grow(values[2], month.bondReturn);
        values[3] = grow(values[3], month.billReturn);
        month.values = values;

        const std::array<Decimal, forecastCount> judged{month.forecasts[0], month.forecasts[1], month.bondYield};
        const int moved = sign(decimalSubtract(month.actual, month.bondYield));
        for (std::size_t k = 0; k < forecastCount; ++k) {
            errorSums[k] = decimalAdd(errorSums[k], absolute(decimalSubtract(judged[k], month.actual)));
            if (sign(decimalSubtract(judged[k], month.bondYield)) == moved) {
                ++hits[k];
            }
        }
        result.months.push_back(month);
    }

    const auto held = static_cast<std::int32_t>(result.months.size());
    const Decimal monthsHeld = decimalFromInteger(held);
    for (std::size_t k = 0; k < strategyCount; ++k) {
        StrategyOutcome& s = result.strategies[k];
        s.endingValue = values[k];
        s.totalReturn = decimalSubtract(values[k], hundred);
        s.annualYield =
            held == 0 ? Decimal{} : decimalQuotient(decimalMultiply(s.totalReturn, twelve), monthsHeld).value;
    }
    for (std::size_t k = 0; k < forecastCount; ++k) {
        ForecastQuality& q = result.forecasts[k];
        q.hits = hits[k];
        if (held > 0) {
            q.meanAbsoluteError = decimalQuotient(errorSums[k], monthsHeld).value;
            q.hitRate = decimalQuotient(decimalFromInteger(hits[k] * 100), monthsHeld).value;
        }
    }
    return result;
}
