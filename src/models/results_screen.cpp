#include "models/results_screen.h"

#include "models/date_label.h"
#include "models/forecast_models.h"

namespace {

constexpr const char* bondsLine = "Holding Bonds 1-Month (Yield)(Return) ";
constexpr const char* billsLine = "Holding Bills 1-Month (Yield)(Return) ";

void printHoldingLine(Console& con, const char* title, Decimal yield, Decimal oneMonth)
{
    printText(con, title);
    printText(con, decimalToText(yield));
    printText(con, decimalToText(oneMonth));
    newLine(con);
}

// The table's as-of date as a label, its month wrapped into the year first.
TextLine asOfLabel(MarketTable& table)
{
    wrapAsOfMonth(table);
    return formatDateLabel(table.asOfDay, table.asOfMonth, table.asOfYear);
}

// The "Predict" line is labelled with the month after the as-of month (the
// caller has stepped it up), the "Present" line with the as-of month itself.
void showResultLines(Console& con, MarketTable& table, Decimal forecast)
{
    printText(con, "Predict");
    printText(con, asOfLabel(table));
    showTwoPlaces(con, forecast, TwoPlaceForm::table);

    table.asOfMonth = static_cast<std::int16_t>(table.asOfMonth - 1);
    const Decimal bondYield = table.presentColumn[1];
    const Decimal billRate = table.presentColumn[2];
    printText(con, "Present");
    printText(con, asOfLabel(table));
    showTwoPlaces(con, bondYield, TwoPlaceForm::table);

    const HoldingComparison h = compareHoldings(bondYield, billRate, forecast, *con.errorStatus);
    printHoldingLine(con, bondsLine, h.bondYield, h.bondReturn);
    printHoldingLine(con, billsLine, h.billYield, h.billReturn);
}

void showModelBlock(Console& con, MarketTable& table, const ForecastModel& model, const char* heading)
{
    const Decimal forecast = evaluateForecast(model, table, *con.errorStatus);
    newLine(con);
    table.asOfMonth = static_cast<std::int16_t>(table.asOfMonth + 1);
    printText(con, heading);
    newLine(con);
    showResultLines(con, table, forecast);
}

} // namespace

void showModelResults(Console& con, MarketTable& table)
{
    showModelBlock(con, table, model1, "MODEL #1");
    showModelBlock(con, table, model2, "MODEL #2");
}
