/*
 * Runs the two forecast models and the comparison of holding bonds with holding bills, and checks
 * the results to the last stored digit. Figures are whole numbers of hundred-thousandths, so
 * 714000 stands for 7.14 and no tolerance is needed. The model cases fill a table with the worked
 * example and check the working term by term; the holding cases pass their three figures in
 * directly. The last test feeds zeros to both, where the figures must stay 0 and the division
 * fault must be set.
 */
#include "models/forecast_models.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "models/worked_example.h"

namespace {

struct ModelCase {
    const char* name;
    const ForecastModel* model;
    std::vector<std::int64_t> inputs;
    std::vector<std::int64_t> products;
    std::int64_t forecast;
};

// GoogleTest finds this by the argument's type and prints the case's name in a failure instead of
// its raw bytes.
void PrintTo(const ModelCase& c, std::ostream* os)
{
    *os << c.name;
}

class ForecastModelsTest : public ::testing::TestWithParam<ModelCase> {};

TEST_P(ForecastModelsTest, WorkedExampleInputsProductsAndForecast)
{
    const ModelCase& c = GetParam();
    MarketTable table;
    fillWorkedExample(table);
    const ForecastWorking work = workOutForecast(*c.model, table);
    // The loop below indexes the working by the case's own count, 7 terms for model1 and 10 for
    // model2, so a different count has to stop the test here.
    ASSERT_EQ(work.termCount, c.inputs.size());
    for (std::size_t i = 0; i < c.inputs.size(); ++i) {
        EXPECT_EQ(work.inputs[i].stored, c.inputs[i]) << "input of term " << i + 1;
        EXPECT_EQ(work.products[i].stored, c.products[i]) << "product of term " << i + 1;
    }
    // The expected products add up to the forecast exactly: model1's seven come to 714214 and
    // model2's ten to 717495. A changed product therefore needs a changed forecast too.
    EXPECT_EQ(work.forecast.stored, c.forecast);
    EXPECT_EQ(evaluateForecast(*c.model, table).stored, c.forecast);
    EXPECT_FALSE(work.divisionFault);
}

INSTANTIATE_TEST_SUITE_P(Models, ForecastModelsTest,
                         ::testing::Values(ModelCase{"model1",
                                                     &model1,
                                                     {714000, 529000, 1983, 775000, 697000, 670000, 508000},
                                                     {1041554, -13225, 1667, -1464, -509527, 173061, 22148},
                                                     714214},
                                           ModelCase{
                                               "model2",
                                               &model2,
                                               {714000, 529000, 1945, 2638, -1148, 1341, 1419, 17000, 27000, 21000},
                                               {700426, 11013, 6, -1905, 3243, 1218, 1616, 8954, -6172, -904},
                                               717495}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

struct HoldingCase {
    const char* name;
    std::int64_t bond, bill, forecast;
    std::int64_t bondYield, bondReturn, billYield, billReturn;
};

void PrintTo(const HoldingCase& c, std::ostream* os)
{
    *os << c.name;
}

class HoldingComparisonTest : public ::testing::TestWithParam<HoldingCase> {};

TEST_P(HoldingComparisonTest, Figures)
{
    const HoldingCase& c = GetParam();
    const HoldingComparison h = compareHoldings(fromStored(c.bond), fromStored(c.bill), fromStored(c.forecast));
    EXPECT_EQ(h.bondYield.stored, c.bondYield);
    EXPECT_EQ(h.bondReturn.stored, c.bondReturn);
    EXPECT_EQ(h.billYield.stored, c.billYield);
    EXPECT_EQ(h.billReturn.stored, c.billReturn);
}

INSTANTIATE_TEST_SUITE_P(Holdings, HoldingComparisonTest,
                         ::testing::Values(
                             // q = -0.000299... is cut toward zero to -0.00029, not -0.00030.
                             HoldingCase{"model1Forecast", 714000, 529000, 714214, 679200, 56600, 529000, 44083},
                             HoldingCase{"model2Forecast", 714000, 529000, 717495, 127200, 10600, 529000, 44083},
                             // A forecast equal to the present yield: q is 0, the return B / 12 cut.
                             HoldingCase{"forecastEqualsPresent", 714000, 529000, 714000, 714000, 59500, 529000, 44083},
                             HoldingCase{"forecastEqualsPresentCut", 700001, 100000, 700001, 700001, 58333, 100000,
                                         8333}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(ForecastModelsZeroTable, EverythingIsZeroAndTheZeroBaseIsFlagged)
{
    const MarketTable table;
    for (const ForecastModel* model : {&model1, &model2}) {
        const ForecastWorking work = workOutForecast(*model, table);
        for (std::size_t i = 0; i < work.termCount; ++i) {
            EXPECT_EQ(work.inputs[i].stored, 0);
            EXPECT_EQ(work.products[i].stored, 0);
        }
        EXPECT_EQ(work.forecast.stored, 0);
        EXPECT_TRUE(work.divisionFault); // every relative change divided by a zero base
    }
    // With a bond yield of 0 the relative change has a zero base, so the comparison raises the
    // fault as the models do.
    const HoldingComparison h = compareHoldings({}, {}, {});
    EXPECT_EQ(h.bondYield.stored, 0);
    EXPECT_EQ(h.bondReturn.stored, 0);
    EXPECT_EQ(h.billYield.stored, 0);
    EXPECT_EQ(h.billReturn.stored, 0);
    EXPECT_TRUE(h.divisionFault);
}

} // namespace
