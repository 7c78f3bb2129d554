/*
 * Estimates forecast models by least squares on a backtest's collected months, over the whole
 * period or walk-forward. Both routes build design rows in month order, so a row's index is also
 * its month's. Walking forward, each month gets a fit on a range of earlier rows, applied to its
 * own table.
 */
#include "series/backtest_refit.h"

#include <algorithm>

#include "common/date_text.h"

namespace {

DesignRows designRowsOf(const ForecastModel& model, const BacktestMonths& months)
{
    DesignRows rows;
    rows.termCount = model.terms.size();
    rows.inputs.reserve(months.months.size() * rows.termCount);
    rows.actuals.reserve(months.months.size());
    for (const CollectedMonth& month : months.months) {
        addDesignRow(rows, model, month.table, month.actual);
    }
    return rows;
}

} // namespace

ModelsFit fitModels(const BacktestMonths& months)
{
    ModelsFit out;
    for (std::size_t m = 0; m < fixedModels.size(); ++m) {
        out.fits[m] = fitLeastSquares(designRowsOf(*fixedModels[m], months));
    }
    return out;
}

Forecaster refitForecaster(const std::string& label, const ForecastModel& model, const BacktestMonths& months,
                           const RefitSettings& settings)
{
    Forecaster out;
    out.label = label;
    out.forecasts.resize(months.months.size());
    const DesignRows rows = designRowsOf(model, months);
    // The months are in date order, so those known by a month's as-of date
    // are a prefix of the months before it: `known` only moves forward.
    std::size_t known = 0;
    for (std::size_t i = 0; i < months.months.size(); ++i) {
        const std::int32_t asOf = dayNumberOf(months.months[i].date);
        // Without a gap, month i - 1's actual date equals month i's as-of date, so <= is what
        // admits the newest month.
        while (known < i && dayNumberOf(months.months[known].actualDate) <= asOf) {
            ++known;
        }
        std::size_t first = 0;
        // With rollingMonths 60 and 75 months known, rows 15 to 74 are fitted.
        if (settings.window == RefitWindow::rolling && known > static_cast<std::size_t>(settings.rollingMonths)) {
            first = known - static_cast<std::size_t>(settings.rollingMonths);
        }
        const std::size_t count = known - first;
        // The floor of 1 rules out a fit on no rows, and a negative setting turning huge in the
        // cast.
        if (count < static_cast<std::size_t>(std::max(settings.minMonths, 1))) {
            continue;
        }
        const LeastSquaresFit fit = fitLeastSquares(rows, first, count);
        ModelWithCoefficients refit;
        std::string fault;
        // fittedModel runs only after a fit without a fault, so `fault` matters only when
        // fit.fault is empty.
        if (!fit.fault.empty() || !fittedModel(model, fit, refit, fault)) {
            if (out.unforecast++ == 0) {
                out.unforecastReason = std::string(isoDateText(months.months[i].date).view()) + ": " +
                                       (fit.fault.empty() ? fault : fit.fault);
            }
            continue;
        }
        out.forecasts[i] = evaluateForecast(refit.model(), months.months[i].table);
    }
    return out;
}
