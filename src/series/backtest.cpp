/*
 * Replays forecasts month by month over a past period and scores them. The work has two stages:
 * collecting builds each month's table, the bond yield one month later and the bond and bill
 * returns, or notes why the month is skipped; judging then carries 100 through the months for each
 * forecaster's choice of bonds or bills, and for all bonds and all bills. Forecast lists are
 * matched to the collected months by index, so both must keep the same order. Money stays in
 * Decimal throughout, and doubles enter only for the closing statistics.
 */
#include "series/backtest.h"

#include <cmath>
#include <cstddef>

#include "calculator/price_outcome.h"
#include "series/backtest_statistics.h"

namespace {

// A stored Decimal counts hundred-thousandths, so 100 is stored as 100 x 100000 = 10000000.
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

std::string figureText(Decimal a)
{
    return std::string(decimalToText(a).trimmedLeft().view());
}

// Undoes the five-decimal scaling for the statistics. Nothing computed this way goes back into a
// strategy's value.
double toDouble(Decimal a)
{
    return static_cast<double>(a.stored) / 100000.0;
}

// v x r / 100, the product and the quotient each cut.
Decimal percentOf(Decimal value, Decimal percent)
{
    // For 123.45678 and 0.5 the product is 61.72839 and the quotient 0.6172839, cut to 0.61728.
    return decimalQuotient(decimalMultiply(value, percent), hundred).value;
}

// A par bond of coupon B bought on `bought`, maturing 30 years later on the
// same day (the month's last where it has fewer), sold on `sold` at the
// yield: its price with accrued interest, from the calculator, less the 100
// paid. The month's coupon dates are six months apart, so none is paid in
// between.
struct BondLegReturn {
    // Stays 0 when there is a fault, so the fault must be looked at first.
    Decimal percent{};
    BondFault fault = BondFault::none;
};
BondLegReturn parBondReturn(CivilDate bought, CivilDate sold, Decimal coupon, Decimal yield)
{
    const CivilDate maturity = dayOfMonth(bought.year + 30, bought.month, bought.day);
    const PriceOutcome outcome = priceBond(maturity, sold, coupon, yield);
    if (outcome.fault != BondFault::none) {
        return {{}, outcome.fault};
    }
    // As 100 was paid, the gain in price is already a percentage: a dirty price of 101.5 is a
    // return of 1.5.
    return {decimalSubtract(outcome.prices.dirtyPrice, hundred), BondFault::none};
}

// The figures of one strategy from its values after each month and the
// month's return that made each (in percent, as the Decimal values moved).
StrategyOutcome strategyOutcome(const std::string& label, const std::vector<Decimal>& values,
                                std::optional<int> switches)
{
    StrategyOutcome s;
    s.label = label;
    s.switches = switches;
    s.endingValue = values.empty() ? hundred : values.back();
    s.totalReturn = decimalSubtract(s.endingValue, hundred);
    const auto held = static_cast<std::int32_t>(values.size());
    // With no month held the outcome keeps its ending value of 100 and total return of 0; leaving
    // here also keeps the divisions by held away from zero.
    if (held == 0) {
        return s;
    }
    // Scaled to a year without compounding: 6 percent over 24 months is 6 x 12 / 24 = 3.
    s.simpleAnnual = decimalQuotient(decimalMultiply(s.totalReturn, twelve), decimalFromInteger(held)).value;

    std::vector<double> levels;
    std::vector<double> returns;
    levels.reserve(values.size());
    returns.reserve(values.size());
    double before = 100;
    for (const Decimal v : values) {
        const double now = toDouble(v);
        levels.push_back(now);
        // The return is recovered from two successive values, so a switch cost paid in the month
        // is part of it: 100 to 101.49 gives 1.49. A value of 0 before the month counts as no
        // return instead of dividing by zero.
        returns.push_back(before != 0 ? (now / before - 1) * 100 : 0);
        before = now;
    }
    s.compoundAnnual = compoundAnnualReturn(toDouble(s.endingValue), held);
    s.volatility = annualisedVolatility(returns);
    s.largestDrawdown = largestDrawdown(levels);
    return s;
}

std::optional<LossTest> lossTest(const std::vector<std::int64_t>& errors, const std::vector<std::int64_t>& noChange,
                                 Loss loss)
{
    const std::optional<DieboldMariano> dm = dieboldMariano(errors, noChange, loss);
    if (!dm) {
        return std::nullopt;
    }
    return LossTest{dm->statistic, dm->pValue};
}

// A month every forecaster has a forecast for: its figures, each forecast
// and the position each takes on it.
BacktestMonth heldMonth(const CollectedMonth& c, const std::vector<Forecaster>& forecasters, std::size_t i)
{
    // The caller must have checked that every forecaster has a forecast at i, because the optional
    // is dereferenced without a test.
    BacktestMonth month;
    month.date = c.date;
    month.actualDate = c.actualDate;
    month.bondYield = c.table.presentColumn[1];
    month.billRate = c.table.presentColumn[2];
    month.actual = c.actual;
    month.bondReturn = c.bondReturn;
    month.billReturn = c.billReturn;
    for (const Forecaster& f : forecasters) {
        const Decimal forecast = *f.forecasts[i];
        // The position rests on the forecast alone, never on the actual yield. It is chosen with
        // compareHoldings even when the bond leg is priced as a bond, so that setting changes what
        // a month earns but not what is held.
        const HoldingComparison h = compareHoldings(month.bondYield, month.billRate, forecast);
        month.forecasts.push_back(forecast);
        // Bonds must be strictly better; a tie goes to bills.
        month.positions.push_back(decimalCompare(h.bondReturn, h.billReturn) == Order::greater ? Holding::bonds
                                                                                               : Holding::bills);
    }
    return month;
}

// The strategies' values carried through the month: each model's in the
// position it takes (a switch from the month before, where there is one,
// counted and paid for), then all bonds and all bills.
void holdMonth(const BacktestMonth& month, const BacktestMonth* before, Decimal cost, std::vector<Decimal>& values,
               std::vector<int>& switches)
{
    // switches has one entry for each model, while values has two more: all bonds at index models
    // and all bills right after it.
    const std::size_t models = switches.size();
    for (std::size_t k = 0; k < models; ++k) {
        // A change of position is paid for out of the value before the
        // month's return.
        if (before != nullptr && month.positions[k] != before->positions[k]) {
            ++switches[k];
            // The cost comes off first, so the month's return is earned on what is left: 100 with
            // a cost of 0.5 and a return of 2 becomes 99.5, then 101.49.
            values[k] = decimalSubtract(values[k], percentOf(values[k], cost));
        }
        const Decimal r = month.positions[k] == Holding::bonds ? month.bondReturn : month.billReturn;
        values[k] = decimalAdd(values[k], percentOf(values[k], r));
    }
    values[models] = decimalAdd(values[models], percentOf(values[models], month.bondReturn));
    values[models + 1] = decimalAdd(values[models + 1], percentOf(values[models + 1], month.billReturn));
}

// A forecast's mean absolute and root mean squared errors over the months
// held (none where no month was).
ForecastQuality forecastErrors(const std::string& label, const std::vector<std::int64_t>& errors, Decimal errorSum,
                               std::int32_t held)
{
    ForecastQuality q;
    q.label = label;
    if (held > 0) {
        q.meanAbsoluteError = decimalQuotient(errorSum, decimalFromInteger(held)).value;
        double squares = 0;
        for (const std::int64_t e : errors) {
            // Each error is widened to double before multiplying, so the square cannot overflow
            // the stored integer type.
            squares += static_cast<double>(e) * static_cast<double>(e);
        }
        // The squares are in stored units, so the root is scaled back once: errors of 0.30 and
        // 0.40 are 30000 and 40000, their mean square is 1250000000, and the root of about 35355
        // becomes 0.35355.
        q.rootMeanSquaredError = std::sqrt(squares / static_cast<double>(held)) / 100000.0;
    }
    return q;
}

} // namespace

int monthsInPeriod(const BacktestPeriod& period)
{
    // Both end months count: November 2020 to February 2021 is 12 + (2 - 11) + 1 = 4.
    const int count = (period.toYear - period.fromYear) * 12 + (period.toMonth - period.fromMonth) + 1;
    // A period that ends before it starts has no months. The count must not go negative, since it
    // is cast to an unsigned size for a reserve.
    return count > 0 ? count : 0;
}

CivilDate backtestDate(const BacktestPeriod& period, int index)
{
    // Counting months from year 0 with January as 0 lets the index run over year ends: November
    // 2020 and index 2 give 24252, which is year 2021, remainder 0, so January.
    const int count = period.fromYear * 12 + (period.fromMonth - 1) + index;
    return dayOfMonth(count / 12, count % 12 + 1, period.day);
}

BacktestMonths collectBacktestMonths(const SeriesSet& set, const BacktestSettings& settings)
{
    BacktestMonths result;
    result.settings = settings;
    result.monthsAsked = monthsInPeriod(settings.period);
    result.months.reserve(static_cast<std::size_t>(result.monthsAsked));
    for (int m = 0; m < result.monthsAsked; ++m) {
        const CivilDate date = backtestDate(settings.period, m);
        const TableForDate built = buildTableForDate(set, date);
        if (built.gap.series != 0) {
            result.skipped.push_back({date, "table: " + describeSeriesGap(set, built.gap)});
            continue;
        }
        // The outcome is read one month on, so the last month asked for needs bond yield data from
        // the month after the period.
        const CivilDate actualDate = backtestDate(settings.period, m + 1);
        const SeriesValue actual = seriesValueFor(set, 1, actualDate);
        if (actual.gap.series != 0) {
            result.skipped.push_back({date, "actual: " + describeSeriesGap(set, actual.gap)});
            continue;
        }
        CollectedMonth month;
        month.date = date;
        month.actualDate = actualDate;
        month.table = built.table;
        month.actual = actual.value;
        const Decimal b = built.table.presentColumn[1];
        const HoldingComparison linear = compareHoldings(b, built.table.presentColumn[2], month.actual);
        month.billReturn = linear.billReturn;
        month.bondReturn = linear.bondReturn;
        // Only the bond return is replaced; the bill return stays as compareHoldings gave it. A
        // bond that cannot be priced skips the whole month, so each month asked for ends up either
        // collected or skipped with one reason.
        if (settings.bondLeg == BondLeg::bond) {
            const BondLegReturn leg = parBondReturn(date, actualDate, b, month.actual);
            if (leg.fault != BondFault::none) {
                result.skipped.push_back({date, "bond: no price for a coupon of " + figureText(b) + " at a yield of " +
                                                    figureText(month.actual) + ": " +
                                                    std::string(bondFaultMessage(leg.fault).view())});
                continue;
            }
            month.bondReturn = leg.percent;
        }
        result.months.push_back(month);
    }
    return result;
}

Forecaster fixedForecaster(const std::string& label, const ForecastModel& model, const BacktestMonths& months)
{
    Forecaster f;
    f.label = label;
    f.forecasts.reserve(months.months.size());
    // One entry goes in for each collected month, in order, which is what lets the judging pair
    // forecast i with month i.
    for (const CollectedMonth& m : months.months) {
        f.forecasts.emplace_back(evaluateForecast(model, m.table));
    }
    return f;
}

std::vector<Forecaster> fixedForecasters(const BacktestMonths& months)
{
    return {fixedForecaster("Model 1", model1, months), fixedForecaster("Model 2", model2, months)};
}

BacktestResult judgeBacktest(const BacktestMonths& collected, const std::vector<Forecaster>& forecasters)
{
    BacktestResult result;
    result.settings = collected.settings;
    result.monthsAsked = collected.monthsAsked;
    result.skipped = collected.skipped;
    result.months.reserve(collected.months.size());
    for (const Forecaster& f : forecasters) {
        if (f.unforecast > 0) {
            result.forecastGaps.push_back(f.label + ": " + std::to_string(f.unforecast) +
                                          (f.unforecast == 1 ? " month" : " months") +
                                          " not estimated, counted as learning only: " + f.unforecastReason);
        }
    }

    const std::size_t models = forecasters.size();
    const std::size_t strategies = models + 2;
    const Decimal cost = collected.settings.switchCost;
    std::vector<Decimal> values(strategies, hundred);
    std::vector<std::vector<Decimal>> history(strategies);
    std::vector<int> switches(models, 0);
    // Forecast errors F - A: each forecaster's, then "no change"'s.
    std::vector<std::vector<std::int64_t>> errors(models + 1); // stored integers
    std::vector<Decimal> errorSums(models + 1);
    std::vector<int> hits(models, 0);
    int moved = 0;

    for (std::size_t i = 0; i < collected.months.size(); ++i) {
        const CollectedMonth& c = collected.months[i];
        bool everyone = true;
        for (const Forecaster& f : forecasters) {
            // A list shorter than the months counts as having no forecast there. One forecaster
            // without a forecast drops the month for all, so that every figure compares the same
            // months.
            everyone = everyone && i < f.forecasts.size() && f.forecasts[i].has_value();
        }
        if (!everyone) {
            ++result.monthsLearning;
            continue;
        }
        BacktestMonth month = heldMonth(c, forecasters, i);
        // The month before is the last one held, which need not be the calendar month before: a
        // change of position across a gap costs one switch. The first month held has none before
        // it, so taking the first position is free.
        holdMonth(month, result.months.empty() ? nullptr : &result.months.back(), cost, values, switches);
        month.values = values;
        for (std::size_t k = 0; k < strategies; ++k) {
            history[k].push_back(values[k]);
        }

        // Months in which the yield did not move count neither as moved nor as hits.
        const int direction = sign(decimalSubtract(month.actual, month.bondYield));
        moved += direction != 0 ? 1 : 0;
        for (std::size_t k = 0; k <= models; ++k) {
            // The entry after the models is "no change", whose forecast is the present bond yield.
            const Decimal forecast = k < models ? month.forecasts[k] : month.bondYield;
            const Decimal error = decimalSubtract(forecast, month.actual);
            errorSums[k] = decimalAdd(errorSums[k], absolute(error));
            errors[k].push_back(error.stored);
            // With a yield of 4.00, an actual of 4.25 and a forecast of 4.10, both moves are up
            // and it is a hit, though the error is -0.15. A forecast equal to the present yield
            // has sign 0 and misses.
            if (k < models && direction != 0 && sign(decimalSubtract(forecast, month.bondYield)) == direction) {
                ++hits[k];
            }
        }
        result.months.push_back(std::move(month));
    }

    for (std::size_t k = 0; k < strategies; ++k) {
        const std::string label = k < models ? forecasters[k].label : k == models ? bondsLabel : billsLabel;
        result.strategies.push_back(
            strategyOutcome(label, history[k], k < models ? std::optional<int>(switches[k]) : std::nullopt));
    }
    const auto held = static_cast<std::int32_t>(result.months.size());
    for (std::size_t k = 0; k <= models; ++k) {
        ForecastQuality q =
            forecastErrors(k < models ? forecasters[k].label : noChangeLabel, errors[k], errorSums[k], held);
        // "No change" is the yardstick of the loss tests, so it gets no tests of its own. The two
        // error lists passed to each test have the same length and month order, because the loop
        // above adds to all of them together.
        if (k < models) {
            q.absoluteLoss = lossTest(errors[k], errors[models], Loss::absolute);
            q.squaredLoss = lossTest(errors[k], errors[models], Loss::squared);
            q.direction = DirectionFigure{hits[k], moved, binomialTwoSidedPValue(hits[k], moved)};
        }
        result.forecasts.push_back(q);
    }
    return result;
}

BacktestResult runBacktest(const SeriesSet& set, const BacktestSettings& settings)
{
    // The settings travel inside the collected months, so the judging uses the same switch cost
    // and period the months were collected for.
    const BacktestMonths months = collectBacktestMonths(set, settings);
    return judgeBacktest(months, fixedForecasters(months));
}
