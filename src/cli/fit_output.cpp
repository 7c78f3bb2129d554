/*
 * Writes the result of the least-squares fits in three forms: a table to read, a JSON object, and
 * the text of a coefficients file. Each function walks fixedModels by index and takes the fit at
 * the same index; the printers also pair a model's terms with its coefficients, standard errors
 * and t statistics by position, so these orders must agree. A fit's figures are read only while
 * its fault is empty. Otherwise the printers give the fault beside the fixed coefficients and go
 * on, while the coefficients text is refused for all models.
 */
#include "cli/fit_output.h"

#include <cmath>
#include <cstdio>
#include <ostream>
#include <vector>

#include "cli/json_text.h"
#include "series/backtest_summary.h"
#include "series/model_coefficients.h"

namespace {

// Keeps the first seven characters of the ISO date, so 2024-03-15 becomes "2024-03".
std::string monthText(CivilDate d)
{
    return std::string(isoDateText(d).view()).substr(0, 7);
}

// The coefficient as it is kept: five places, rounded.
std::string keptCoefficient(double coefficient)
{
    std::int64_t stored = 0;
    // Goes through the same stored form as the fixed coefficients, so both columns are written
    // alike. A coefficient that storedCoefficient turns down is printed from the double instead,
    // also to five places.
    return storedCoefficient(coefficient, stored) ? plainFigure(fromStored(stored)) : fixedFigure(coefficient, 5);
}

// Tells the period asked for, not the one left after skipping: months count from 0, so with 12
// asked the last is backtestDate(p, 11).
std::string periodText(const BacktestMonths& months)
{
    const BacktestPeriod& p = months.settings.period;
    return monthText(backtestDate(p, 0)) + " to " + monthText(backtestDate(p, months.monthsAsked - 1)) + ", day " +
           std::to_string(p.day);
}

} // namespace

void printFitText(const BacktestMonths& months, const ModelsFit& fit, std::ostream& out)
{
    out << "Least squares of the 30-year yield a month later on each model's own\n"
        << "inputs, no constant: " << periodText(months) << ", " << countOf(months.months.size(), "month");
    if (!months.skipped.empty()) {
        out << " (" << months.skipped.size() << " skipped)";
    }
    out << ".\n";
    for (std::size_t m = 0; m < fixedModels.size(); ++m) {
        const ForecastModel& model = *fixedModels[m];
        const LeastSquaresFit& f = fit.fits[m];
        // The columns add up to 74 characters. The first is 34 wide here and 2 blanks plus 32 in
        // the rows below, so a change to one width needs the other changed too.
        out << '\n'
            << left("Model " + std::to_string(m + 1), 34) << right("fixed", 10) << right("fitted", 10)
            << right("std error", 11) << right("t", 9) << '\n';
        for (std::size_t j = 0; j < model.terms.size(); ++j) {
            out << "  " << left(termDescription(model.terms[j]), 32)
                << right(plainFigure(fromStored(model.terms[j].coefficientStored)), 10);
            // Without an estimate the row ends after the fixed coefficient, and the reason follows
            // below the table.
            if (f.fault.empty()) {
                out << right(keptCoefficient(f.coefficients[j]), 10) << right(fixedFigure(f.standardErrors[j], 5), 11)
                    << right(fixedFigure(f.tStatistics[j], 2), 9);
            }
            out << '\n';
        }
        if (f.fault.empty()) {
            out << "  n " << f.months << ", residual standard error " << fixedFigure(f.residualStandardError, 5)
                << ", R squared (centred) " << fixedFigure(f.rSquared, 5) << '\n';
        } else {
            out << "  not estimated: " << f.fault << '\n';
        }
    }
    if (!months.skipped.empty()) {
        // The empty first entry prints as a blank line between the tables and the list. The 11
        // passed to wrapInto is the width of the ISO date's ten characters and the blank after it.
        std::vector<std::string> lines{"", "Skipped months:"};
        for (const SkippedMonth& m : months.skipped) {
            wrapInto(lines, std::string(isoDateText(m.date).view()) + " " + m.reason, 11);
        }
        for (const std::string& line : lines) {
            out << line << '\n';
        }
    }
}

// Builds the object by hand, on one line. Each list puts its comma before every element but the
// first, so an empty list comes out as [] and no comma trails.
void printFitJson(const BacktestMonths& months, const ModelsFit& fit, std::ostream& out)
{
    const BacktestPeriod& p = months.settings.period;
    out << "{\"from\": " << jsonString(monthText(backtestDate(p, 0)))
        << ", \"to\": " << jsonString(monthText(backtestDate(p, months.monthsAsked - 1))) << ", \"day\": " << p.day
        << ", \"monthsAsked\": " << months.monthsAsked << ", \"months\": " << months.months.size() << ", \"models\": [";
    // Takes a plain double and hands it to jsonNumber, which writes null for an infinity or a NaN,
    // as JSON has no form for them.
    const auto number = [](double v) { return jsonNumber(v); };
    for (std::size_t m = 0; m < fixedModels.size(); ++m) {
        const ForecastModel& model = *fixedModels[m];
        const LeastSquaresFit& f = fit.fits[m];
        out << (m > 0 ? ", " : "") << "{\"model\": " << m + 1 << ", \"n\": " << f.months;
        // A reader can tell the two cases apart by the key: "fault" stands in place of the two
        // figures of the fit, and the terms then carry only "input" and "fixed".
        if (!f.fault.empty()) {
            out << ", \"fault\": " << jsonString(f.fault);
        } else {
            out << ", \"residualStandardError\": " << number(f.residualStandardError)
                << ", \"rSquared\": " << number(f.rSquared);
        }
        out << ", \"terms\": [";
        for (std::size_t j = 0; j < model.terms.size(); ++j) {
            out << (j > 0 ? ", " : "") << "{\"input\": " << jsonString(termDescription(model.terms[j]))
                << ", \"fixed\": " << plainFigure(fromStored(model.terms[j].coefficientStored));
            if (f.fault.empty()) {
                // The coefficient goes in unquoted with its five places, as in the table, while
                // the standard error and t get up to ten significant digits.
                out << ", \"coefficient\": " << keptCoefficient(f.coefficients[j])
                    << ", \"standardError\": " << number(f.standardErrors[j])
                    << ", \"t\": " << number(f.tStatistics[j]);
            }
            out << "}";
        }
        out << "]}";
    }
    out << "], \"skipped\": [";
    for (std::size_t k = 0; k < months.skipped.size(); ++k) {
        out << (k > 0 ? ", " : "")
            << "{\"date\": " << jsonString(std::string(isoDateText(months.skipped[k].date).view()))
            << ", \"reason\": " << jsonString(months.skipped[k].reason) << "}";
    }
    out << "]}\n";
}

bool fitCoefficientsText(const ModelsFit& fit, const std::string& madeBy, std::string& text, std::string& problem)
{
    // Filled model by model and turned into text only after the last one has passed, so a failure
    // leaves `text` as the caller had it.
    ModelCoefficients models{};
    for (std::size_t m = 0; m < fixedModels.size(); ++m) {
        const LeastSquaresFit& f = fit.fits[m];
        if (!f.fault.empty()) {
            problem = "Model " + std::to_string(m + 1) + " was not estimated: " + f.fault;
            return false;
        }
        if (!fittedModel(*fixedModels[m], f, models[m], problem)) {
            // Here `problem` already holds fittedModel's reason, and the model's number is put in
            // front of it.
            problem = "Model " + std::to_string(m + 1) + ": " + problem;
            return false;
        }
    }
    text =
        coefficientsText(models, "Coefficients for pbond forecast and pbond backtest --coefficients FILE,\n" + madeBy);
    return true;
}
