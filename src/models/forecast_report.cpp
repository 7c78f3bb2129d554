/*
 * Builds the forecast report in a private copy of the market table, then turns it into text rows.
 * For each model the forecast is worked out first, then the copy's month is stepped forward and
 * back for the two labels, and the holdings are compared last, since they need the forecast. The
 * month and year left in the copy go into the report, and a separate call writes them to the
 * caller's table.
 */
#include "models/forecast_report.h"

#include "decimal/two_places.h"
#include "models/date_label.h"

namespace {

TextLine asOfLabel(MarketTable& work)
{
    // This changes the caller's working table, so the step back that follows starts from the
    // wrapped month and year.
    wrapAsOfMonth(work);
    return formatDateLabel(work.asOfDay, work.asOfMonth, work.asOfYear);
}

// A label, then the two-place figure at column 50.
TextLine labelRow(const char* word, const TextLine& label, Decimal figure)
{
    constexpr std::size_t figureColumn = 50;
    TextLine row(word);
    row.append(label).padTo(figureColumn).append(twoPlaceText(figure));
    return row;
}

TextLine holdingRow(const char* title, Decimal yield, Decimal oneMonth)
{
    return TextLine(title).append(decimalToText(yield)).append(decimalToText(oneMonth));
}

} // namespace

// The labels come from the same steps the screen has always taken on the
// table: forward a month for Predict, back one for Present, each wrapped.
ForecastReport forecastReport(const MarketTable& table)
{
    return forecastReport(table, ModelPair{model1, model2});
}

ForecastReport forecastReport(const MarketTable& table, const ModelPair& models)
{
    ForecastReport report;
    MarketTable work = table;
    for (std::size_t m = 0; m < models.size(); ++m) {
        ModelForecast& out = report.models[m];
        const ForecastWorking working = workOutForecast(models[m], work);
        out.forecast = working.forecast;
        // From December 1994 the month becomes 13, labelled as January 1995; the step back gives
        // 0, which wraps to December 1994 again, so the second model starts from the same month.
        work.asOfMonth = static_cast<std::int16_t>(work.asOfMonth + 1);
        out.predictLabel = asOfLabel(work);
        work.asOfMonth = static_cast<std::int16_t>(work.asOfMonth - 1);
        out.presentLabel = asOfLabel(work);
        out.presentYield = work.presentColumn[1];
        out.holdings = compareHoldings(out.presentYield, work.presentColumn[2], out.forecast);
        // Once set by either model, the flag stays set.
        report.divisionFault = report.divisionFault || working.divisionFault || out.holdings.divisionFault;
    }
    report.keptMonth = work.asOfMonth;
    report.keptYear = work.asOfYear;
    return report;
}

void keepReportedAsOfDate(MarketTable& table, const ForecastReport& report)
{
    table.asOfMonth = report.keptMonth;
    table.asOfYear = report.keptYear;
}

std::array<TextLine, forecastReportRowCount> forecastReportRows(const ForecastReport& report)
{
    std::array<TextLine, forecastReportRowCount> rows{};
    std::size_t r = 0;
    for (std::size_t m = 0; m < report.models.size(); ++m) {
        const ModelForecast& model = report.models[m];
        if (m > 0) {
            // Five rows a model plus this one make 11, so the second heading lands at index 6.
            ++r; // the empty row before the next model
        }
        rows[r++] = modelHeadings[m];
        rows[r++] = labelRow("Predict", model.predictLabel, model.forecast);
        rows[r++] = labelRow("Present", model.presentLabel, model.presentYield);
        rows[r++] = holdingRow(holdingBondsTitle, model.holdings.bondYield, model.holdings.bondReturn);
        rows[r++] = holdingRow(holdingBillsTitle, model.holdings.billYield, model.holdings.billReturn);
    }
    return rows;
}
