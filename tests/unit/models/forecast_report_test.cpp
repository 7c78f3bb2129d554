// The forecast report as a value: labels and the kept date worked out on a
// copy, so the table given is never touched.

#include "models/forecast_report.h"

#include <gtest/gtest.h>

#include "models/worked_example.h"

namespace {

TEST(ForecastReport, LabelsAndKeptDateFromACopyOfTheTable)
{
    struct Case {
        std::int16_t month;
        const char* predict;
        const char* present;
        std::int16_t keptMonth, keptYear;
    };
    const Case cases[] = {
        {12, "    15-January-1995", "    15-December-1994", 12, 1994},
        {13, "    15-January-1995", "    15-December-1994", 12, 1994},
        {0, "    15-January-1994", "    15-December-1993", 12, 1993},
        {-5, "    15-December-1993", "    15-November-1993", 11, 1993},
        {6, "    15-July-1994", "    15-June-1994", 6, 1994},
    };
    for (const Case& c : cases) {
        MarketTable table;
        setSeriesTitles(table);
        fillWorkedExample(table);
        table.asOfDay = 15;
        table.asOfMonth = c.month;
        table.asOfYear = 1994;
        const ForecastReport report = forecastReport(table);
        SCOPED_TRACE(c.month);
        EXPECT_EQ(table.asOfMonth, c.month);
        EXPECT_EQ(table.asOfYear, 1994);
        for (const ModelForecast& model : report.models) {
            EXPECT_EQ(model.predictLabel, c.predict);
            EXPECT_EQ(model.presentLabel, c.present);
        }
        EXPECT_EQ(report.keptMonth, c.keptMonth);
        EXPECT_EQ(report.keptYear, c.keptYear);
        EXPECT_FALSE(report.divisionFault);

        keepReportedAsOfDate(table, report);
        EXPECT_EQ(table.asOfDay, 15);
        EXPECT_EQ(table.asOfMonth, c.keptMonth);
        EXPECT_EQ(table.asOfYear, c.keptYear);
    }
}

// A table never filled divides by zero bases: the figures count them as 0
// and the report says so.
TEST(ForecastReport, ZeroBasesAreAFaultOfTheReport)
{
    MarketTable table;
    setSeriesTitles(table);
    table.asOfMonth = 3;
    const ForecastReport report = forecastReport(table);
    EXPECT_TRUE(report.divisionFault);
    const auto rows = forecastReportRows(report);
    EXPECT_EQ(rows[0], "MODEL #1");
    EXPECT_TRUE(rows[5].empty());
    EXPECT_EQ(rows[6], "MODEL #2");
}

} // namespace
