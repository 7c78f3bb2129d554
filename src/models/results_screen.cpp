#include "models/results_screen.h"

#include <array>

#include "models/forecast_models.h"
#include "shell/program.h"

namespace {

constexpr std::array<const char*, 13> monthNames{
    "",     "January", "February",  "March",   "April",    "May",      "June",
    "July", "August",  "September", "October", "November", "December",
};

constexpr const char* bondsLine = "Holding Bonds 1-Month (Yield)(Return) ";
constexpr const char* billsLine = "Holding Bills 1-Month (Yield)(Return) ";

void printHoldingLine(Console& con, const char* title, Decimal yield, Decimal oneMonth)
{
    printText(con, title);
    printText(con, decimalToText(yield));
    printText(con, decimalToText(oneMonth));
    newLine(con);
}

// The "Predict" line is labelled with the month after the as-of month (the
// caller has stepped it up), the "Present" line with the as-of month itself.
void showResultLines(Program& p, Decimal forecast)
{
    Console& con = p.console;
    MarketTable& table = p.table;
    printText(con, "Predict");
    printText(con, formatDateLabel(p));
    showTwoPlaces(con, forecast);

    table.asOfMonth = static_cast<std::int16_t>(table.asOfMonth - 1);
    const Decimal bondYield = table.presentColumn[1];
    const Decimal billRate = table.presentColumn[2];
    printText(con, "Present");
    printText(con, formatDateLabel(p));
    showTwoPlaces(con, bondYield);

    const HoldingComparison h = compareHoldings(bondYield, billRate, forecast, p.errorStatus);
    printHoldingLine(con, bondsLine, h.bondYield, h.bondReturn);
    printHoldingLine(con, billsLine, h.billYield, h.billReturn);
}

void showModelBlock(Program& p, const ForecastModel& model, const char* heading)
{
    Console& con = p.console;
    const Decimal forecast = evaluateForecast(model, p.table, p.errorStatus);
    newLine(con);
    p.table.asOfMonth = static_cast<std::int16_t>(p.table.asOfMonth + 1);
    printText(con, heading);
    newLine(con);
    showResultLines(p, forecast);
}

} // namespace

void showModelResults(Program& program)
{
    showModelBlock(program, model1, "MODEL #1");
    showModelBlock(program, model2, "MODEL #2");
}

// Steps an out-of-range month back into the year in the table itself, so a
// later save keeps the stepped date.
TextLine formatDateLabel(Program& program)
{
    MarketTable& table = program.table;
    if (table.asOfMonth < 1) {
        table.asOfYear = static_cast<std::int16_t>(table.asOfYear - 1);
        table.asOfMonth = 12;
    } else if (table.asOfMonth > 12) {
        table.asOfYear = static_cast<std::int16_t>(table.asOfYear + 1);
        table.asOfMonth = 1;
    }
    return integerText(table.asOfDay)
        .append("-")
        .append(monthNames[static_cast<std::size_t>(table.asOfMonth)])
        .append("-")
        .append(integerText(table.asOfYear).last(4));
}
