/*
 * Estimates a model's coefficients by least squares. addDesignRow adds one month at a time,
 * fitLeastSquares solves over a run of those rows, and fittedModel turns the result into stored
 * integers. A DesignRows must hold one model's months only, because rows are found by multiplying
 * by termCount.
 */
#include "series/model_fit.h"

#include <cmath>

#include <Eigen/Dense>

namespace {

double asDouble(Decimal value)
{
    return static_cast<double>(value.stored) / 100000.0;
}

// A coefficient this large would make the forecast's products leave the
// Decimal range for ordinary inputs; no fit of yields on these inputs comes
// near it.
constexpr double largestCoefficient = 1e6;

using Matrix = Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>;

} // namespace

void addDesignRow(DesignRows& rows, const ForecastModel& model, const MarketTable& table, Decimal actual)
{
    rows.termCount = model.terms.size();
    for (const ModelTerm& term : model.terms) {
        rows.inputs.push_back(asDouble(termInput(term, table).value));
    }
    rows.actuals.push_back(asDouble(actual));
}

LeastSquaresFit fitLeastSquares(const DesignRows& rows)
{
    return fitLeastSquares(rows, 0, rows.rowCount());
}

LeastSquaresFit fitLeastSquares(const DesignRows& rows, std::size_t first, std::size_t count)
{
    LeastSquaresFit fit;
    const std::size_t k = rows.termCount;
    fit.months = count;
    fit.terms = k;
    // More months than terms also keeps the divisor count - k at 1 or above.
    if (k == 0 || k > maxModelTerms || count <= k) {
        fit.fault =
            std::to_string(count) + " months for " + std::to_string(k) + " terms: more months than terms needed";
        return fit;
    }
    const auto n = static_cast<Eigen::Index>(count);
    const auto columns = static_cast<Eigen::Index>(k);
    // Both maps look into the rows without copying. With 3 terms and first = 10, the inputs start
    // at element 30 and the actuals at 10; first + count must not pass rowCount().
    const Eigen::Map<const Matrix> x(rows.inputs.data() + first * k, n, columns);
    const Eigen::Map<const Eigen::VectorXd> y(rows.actuals.data() + first, n);

    const Eigen::ColPivHouseholderQR<Matrix> qr(x);
    if (qr.rank() < columns) {
        fit.fault = "the inputs do not tell the " + std::to_string(k) +
                    " terms apart (a series that does not move, or one term a mix of others)";
        return fit;
    }
    const Eigen::VectorXd b = qr.solve(y);
    const Eigen::VectorXd residuals = y - x * b;
    const double ssr = residuals.squaredNorm();
    const double dof = static_cast<double>(count - k);
    const double variance = ssr / dof;
    const double sst = (y.array() - y.mean()).square().sum();

    // (X'X)^-1 = P (R'R)^-1 P': its diagonal from the rows of R^-1.
    const Matrix r = qr.matrixR().topLeftCorner(columns, columns).triangularView<Eigen::Upper>();
    const Matrix rInverse = r.triangularView<Eigen::Upper>().solve(Matrix::Identity(columns, columns));
    const auto& permutation = qr.colsPermutation().indices();
    for (Eigen::Index i = 0; i < columns; ++i) {
        // Pivoting reorders the columns, so row i belongs to term permutation(i), not to term i.
        // The solved b is already in term order.
        const auto term = static_cast<std::size_t>(permutation(i));
        fit.standardErrors[term] = std::sqrt(variance * rInverse.row(i).squaredNorm());
    }
    for (std::size_t j = 0; j < k; ++j) {
        fit.coefficients[j] = b(static_cast<Eigen::Index>(j));
        // A perfect fit has standard errors of 0; its t statistics are given as 0 rather than
        // divided.
        fit.tStatistics[j] = fit.standardErrors[j] > 0 ? fit.coefficients[j] / fit.standardErrors[j] : 0;
    }
    fit.residualStandardError = std::sqrt(variance);
    // Actual yields that are all equal leave no variation to explain.
    fit.rSquared = sst > 0 ? 1 - ssr / sst : 0;
    return fit;
}

bool storedCoefficient(double coefficient, std::int64_t& stored)
{
    if (!std::isfinite(coefficient) || std::fabs(coefficient) > largestCoefficient) {
        return false;
    }
    // 1.234567 becomes 123457, that is 1.23457. The limit above keeps the product far inside 64
    // bits.
    stored = std::llround(coefficient * 100000.0);
    return true;
}

bool fittedModel(const ForecastModel& base, const LeastSquaresFit& fit, ModelWithCoefficients& out, std::string& fault)
{
    // Collected first, so out is unchanged when a coefficient is refused. The fit must have no
    // fault: a faulted one holds zeros, which would pass as coefficients.
    std::array<std::int64_t, maxModelTerms> stored{};
    for (std::size_t j = 0; j < fit.terms; ++j) {
        if (!storedCoefficient(fit.coefficients[j], stored[j])) {
            fault = "coefficient " + std::to_string(j + 1) + " is beyond what five places carry";
            return false;
        }
    }
    out = withCoefficients(base, std::span<const std::int64_t>(stored.data(), fit.terms));
    return true;
}
