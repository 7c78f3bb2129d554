/*
 * Works out the report for both models, stores its wrapped date in the table and draws the two
 * blocks one after the other from the cursor's row on.
 */
#include "models/results_screen.h"

#include "models/forecast_report.h"

namespace {

void printHoldingLine(Console& con, const char* title, Decimal yield, Decimal oneMonth)
{
    printText(con, title);
    printText(con, decimalToText(yield));
    printText(con, decimalToText(oneMonth));
    newLine(con);
}

void showModelBlock(Console& con, const ModelForecast& model, const char* heading)
{
    // Ends the row the cursor is on. Before the second block that row is already a fresh one, so
    // this leaves the empty row between the models.
    newLine(con);
    printText(con, heading);
    newLine(con);
    printText(con, "Predict");
    printText(con, model.predictLabel);
    showTwoPlaces(con, model.forecast, TwoPlaceForm::table);
    printText(con, "Present");
    printText(con, model.presentLabel);
    showTwoPlaces(con, model.presentYield, TwoPlaceForm::table);
    printHoldingLine(con, holdingBondsTitle, model.holdings.bondYield, model.holdings.bondReturn);
    printHoldingLine(con, holdingBillsTitle, model.holdings.billYield, model.holdings.billReturn);
}

} // namespace

void showModelResults(Console& con, MarketTable& table)
{
    const ForecastReport report = forecastReport(table);
    // The table's date changes only once the report is complete; the drawing below reads the
    // report alone.
    keepReportedAsOfDate(table, report);
    for (std::size_t m = 0; m < report.models.size(); ++m) {
        showModelBlock(con, report.models[m], modelHeadings[m]);
    }
}
