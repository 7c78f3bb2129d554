/*
 * Supplies the eight fixed series titles, padded for the table or bare for messages, and carries
 * an as-of month outside 1 to 12 into the neighbouring year.
 */
#include "market/market_table.h"

namespace {

constexpr const char* titles[seriesCount] = {
    "30 YEAR T-BOND YIELD", "3 MONTH T_BILL RATE",    "S&P 500 STOCK INDEX", "PRIME RATE",
    "JAPANESE YEN (PER $)", "CANADIAN DOLLAR(PER $)", "TOYKO NIKKEI INDEX",  "TORONTO STOCK EXCHANGE",
};

} // namespace

void setSeriesTitles(MarketTable& table)
{
    for (int i = 1; i <= seriesCount; ++i) {
        // titles starts at 0, the table at 1.
        table.seriesTitles[static_cast<std::size_t>(i)] = TextLine(titles[i - 1]).padTo(22);
    }
}

std::string seriesTitle(int series)
{
    return series >= 1 && series <= seriesCount ? titles[series - 1] : "";
}

void wrapAsOfMonth(MarketTable& table)
{
    // A single step, not a remainder: month 14 of 1994 becomes January 1995.
    if (table.asOfMonth < 1) {
        table.asOfYear = static_cast<std::int16_t>(table.asOfYear - 1);
        table.asOfMonth = 12;
    } else if (table.asOfMonth > 12) {
        table.asOfYear = static_cast<std::int16_t>(table.asOfYear + 1);
        table.asOfMonth = 1;
    }
}
