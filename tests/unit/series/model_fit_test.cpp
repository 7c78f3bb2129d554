#include "series/model_fit.h"

#include <gtest/gtest.h>

#include <cmath>

#include "models/worked_example.h"
#include "series/moving_table.h"

namespace {

// Ten months of three inputs; the expected figures were worked out once by
// another least-squares program (no constant, classical standard errors)
// and are written here as numbers.
DesignRows smallFixture()
{
    DesignRows rows;
    rows.termCount = 3;
    rows.inputs = {7.14,   5.29,   0.01983, 6.97,    5.08,    -0.0121, 7.30,   5.35,   0.0311, 7.52,
                   5.60,   0.0045, 7.41,    5.52,    -0.0230, 7.05,    5.10,   0.0102, 6.88,   4.95,
                   0.0276, 6.70,   4.80,    -0.0054, 6.95,    5.00,    0.0150, 7.20,   5.25,   -0.0098};
    rows.actuals = {6.97, 7.30, 7.52, 7.41, 7.05, 6.88, 6.70, 6.95, 7.20, 7.33};
    return rows;
}

TEST(LeastSquares, FixtureAgreesWithAnotherProgram)
{
    const LeastSquaresFit fit = fitLeastSquares(smallFixture());
    ASSERT_EQ(fit.fault, "");
    EXPECT_EQ(fit.months, 10u);
    EXPECT_EQ(fit.terms, 3u);
    const double coefficients[] = {2.262404867185, -1.723205585021, -1.503991747953};
    const double standardErrors[] = {0.775021821006, 1.059468967958, 4.449009924931};
    const double tStatistics[] = {2.919149894705, -1.626480470062, -0.338050886226};
    for (std::size_t j = 0; j < 3; ++j) {
        EXPECT_NEAR(fit.coefficients[j], coefficients[j], 1e-9) << j;
        EXPECT_NEAR(fit.standardErrors[j], standardErrors[j], 1e-9) << j;
        EXPECT_NEAR(fit.tStatistics[j], tStatistics[j], 1e-8) << j;
    }
    EXPECT_NEAR(fit.residualStandardError, 0.234068725213, 1e-10);
    // Centred, not the uncentred 0.99925 a fit without a constant often shows.
    EXPECT_NEAR(fit.rSquared, 0.377498130371, 1e-10);
}

TEST(LeastSquares, AWindowOfTheRowsIsFittedAlone)
{
    DesignRows rows = smallFixture();
    // Two months before the fixture that would change every figure.
    rows.inputs.insert(rows.inputs.begin(), {1.0, 9.0, 4.0, 2.0, 1.0, 3.0});
    rows.actuals.insert(rows.actuals.begin(), {50.0, -20.0});
    const LeastSquaresFit fit = fitLeastSquares(rows, 2, 10);
    EXPECT_NEAR(fit.coefficients[0], 2.262404867185, 1e-9);
    EXPECT_NEAR(fit.standardErrors[2], 4.449009924931, 1e-9);
}

TEST(LeastSquares, RefusesWhatCannotBeEstimated)
{
    DesignRows rows = smallFixture();
    EXPECT_NE(fitLeastSquares(rows, 0, 3).fault, ""); // no degree of freedom
    EXPECT_EQ(fitLeastSquares(rows, 0, 4).fault, "");
    for (std::size_t r = 0; r < rows.rowCount(); ++r) {
        rows.inputs[r * 3 + 2] = 0; // a series that never moved
    }
    EXPECT_NE(fitLeastSquares(rows).fault, "");
}

// Actuals made exactly of Model 1's inputs with known coefficients: the fit
// gets them back, so the rows are the model's own inputs in its term order.
TEST(LeastSquares, RecoversAModelsCoefficientsFromItsOwnInputs)
{
    const std::int64_t known[] = {110000, -5000, 120000, 2000, -30000, 20000, 7000};
    const ModelWithCoefficients truth = withCoefficients(model1, known);
    DesignRows rows;
    MarketTable table;
    fillWorkedExample(table);
    for (int month = 0; month < 24; ++month) {
        moveTable(table, month);
        // The actual without the forecast's cuts, so the fit is exact.
        double actual = 0;
        for (std::size_t j = 0; j < truth.termCount; ++j) {
            actual += static_cast<double>(known[j]) / 100000.0 *
                      static_cast<double>(termInput(truth.terms[j], table).value.stored) / 100000.0;
        }
        addDesignRow(rows, model1, table, fromStored(0));
        rows.actuals.back() = actual;
    }
    const LeastSquaresFit fit = fitLeastSquares(rows);
    ASSERT_EQ(fit.fault, "");
    ModelWithCoefficients fitted;
    std::string fault;
    ASSERT_TRUE(fittedModel(model1, fit, fitted, fault)) << fault;
    for (std::size_t j = 0; j < truth.termCount; ++j) {
        EXPECT_EQ(fitted.terms[j].coefficientStored, known[j]) << "term " << j + 1;
        EXPECT_EQ(fitted.terms[j].kind, model1.terms[j].kind);
    }
    EXPECT_NEAR(fit.rSquared, 1.0, 1e-12);
}

TEST(LeastSquares, CoefficientsAreKeptToFivePlacesRoundedToTheNearest)
{
    struct Case {
        double coefficient;
        bool carried;
        std::int64_t stored;
    };
    const Case cases[] = {
        {1.458764, true, 145876}, {1.458766, true, 145877}, {-0.025004, true, -2500}, {-0.025006, true, -2501},
        {0.0, true, 0},           {1e7, false, 0},          {-1e7, false, 0},         {std::nan(""), false, 0},
    };
    for (const Case& c : cases) {
        std::int64_t stored = 0;
        EXPECT_EQ(storedCoefficient(c.coefficient, stored), c.carried) << c.coefficient;
        if (c.carried) {
            EXPECT_EQ(stored, c.stored) << c.coefficient;
        }
    }
}

} // namespace
