/*
 * Writes one backtest result to a stream in three forms: summary text with optional month rows, a
 * single JSON object, and CSV with a line for each held or skipped month. The printers only read
 * the result and share helpers for dates and holdings. Months store forecasts, positions and
 * values as bare lists, matched by index with the result's forecasts and strategies, so those
 * lists must keep the same order. In the month rows of the text and CSV forms, a forecast gets a
 * heading only when it has a direction test, and those forecasts must be as many as each month
 * carries.
 */
#include "cli/backtest_output.h"

#include <cmath>
#include <cstdio>
#include <ostream>
#include <string>

#include "cli/json_text.h"
#include "series/backtest_summary.h"

namespace {

std::string date(CivilDate d)
{
    // The string takes its own copy, since a view does not own the characters it shows.
    return std::string(isoDateText(d).view());
}

const char* holdingWord(Holding h)
{
    return h == Holding::bonds ? "bonds" : "bills";
}

// A CSV column's name from a label: "Model 1" model1, "Model 1 refit"
// model1_refit, "100% Bonds" bonds.
std::string csvName(const std::string& label)
{
    // The two fixed labels are matched first because the general rule below would turn "100%
    // Bonds" into "100_bonds".
    if (label == bondsLabel) {
        return "bonds";
    }
    if (label == billsLabel) {
        return "bills";
    }
    // Capitals are lowered, small letters, digits and underscores are kept, and other characters
    // except spaces are dropped.
    std::string name;
    for (std::size_t i = 0; i < label.size(); ++i) {
        const char c = label[i];
        if (c == ' ') {
            // A space before a digit vanishes and any other becomes an underscore, so a space at
            // the end of a label also leaves one.
            const bool digitNext = i + 1 < label.size() && label[i + 1] >= '0' && label[i + 1] <= '9';
            name += digitNext ? "" : "_";
        } else if (c >= 'A' && c <= 'Z') {
            name += static_cast<char>(c - 'A' + 'a');
        } else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_') {
            name += c;
        }
    }
    return name;
}

// A CSV field: in quotes, its quotes doubled, where it holds a comma, a
// quote or a line break.
std::string csvField(const std::string& text)
{
    if (text.find_first_of(",\"\r\n") == std::string::npos) {
        return text;
    }
    std::string quoted = "\"";
    for (const char c : text) {
        // The text a "b" comes out as "a ""b""", with each inner quote doubled inside the outer
        // pair.
        quoted += c == '"' ? "\"\"" : std::string(1, c);
    }
    return quoted + "\"";
}

std::string lossJson(const std::optional<LossTest>& t)
{
    if (!t) {
        return "null";
    }
    return "{\"statistic\": " + jsonNumber(t->statistic) + ", \"pValue\": " + jsonNumber(t->pValue) + "}";
}

} // namespace

void printBacktestText(const BacktestResult& r, std::ostream& out, bool wide)
{
    for (const std::string& line : backtestSummary(r)) {
        out << line << '\n';
    }
    if (!wide) {
        out << "\nThe month rows: --wide (past 80 columns), --csv or --json.\n";
        return;
    }
    out << '\n' << left("Date", 11) << right("Bond", 10) << right("Bill", 10);
    for (const ForecastQuality& q : r.forecasts) {
        // A forecast without a direction test has no column in the month rows. The blank heading
        // of 6 stands over the holding word.
        if (q.direction) {
            out << right(q.label, 14) << right("", 6);
        }
    }
    out << right("Actual", 10) << right("Bond return", 12) << right("Bill return", 12);
    for (const StrategyOutcome& s : r.strategies) {
        out << right(s.label, 14);
    }
    out << '\n';
    // The widths repeat the header's, so a change to one needs the same change to the other. With
    // 2 models and 4 strategies a line takes 31 + 40 + 34 + 56 = 161 columns.
    for (const BacktestMonth& m : r.months) {
        out << left(date(m.date), 11) << right(plainFigure(m.bondYield), 10) << right(plainFigure(m.billRate), 10);
        for (std::size_t k = 0; k < m.forecasts.size(); ++k) {
            out << right(plainFigure(m.forecasts[k]), 14) << right(holdingWord(m.positions[k]), 6);
        }
        out << right(plainFigure(m.actual), 10) << right(plainFigure(m.bondReturn), 12)
            << right(plainFigure(m.billReturn), 12);
        for (const Decimal v : m.values) {
            out << right(plainFigure(v), 14);
        }
        out << '\n';
    }
}

void printBacktestJson(const BacktestResult& r, std::ostream& out)
{
    const BacktestPeriod& p = r.settings.period;
    // The day 1 only completes the date and is cut off again: October 1994 goes through 1994-10-01
    // to 1994-10.
    const auto month = [](std::int16_t y, std::int16_t m) { return date({y, m, 1}).substr(0, 7); };
    out << "{\"from\": \"" << month(p.fromYear, p.fromMonth) << "\", \"to\": \"" << month(p.toYear, p.toMonth)
        << "\", \"day\": " << p.day << ", \"returns\": \"" << (r.settings.bondLeg == BondLeg::bond ? "bond" : "linear")
        << "\", \"cost\": " << plainFigure(r.settings.switchCost) << ", \"monthsAsked\": " << r.monthsAsked
        << ", \"monthsHeld\": " << r.months.size() << ", \"monthsLearning\": " << r.monthsLearning
        << ", \"strategies\": [";
    for (std::size_t k = 0; k < r.strategies.size(); ++k) {
        const StrategyOutcome& s = r.strategies[k];
        // The separator goes before each item except the first, so no comma trails and an empty
        // list stays a valid []. The other lists below use the same pattern.
        out << (k > 0 ? ", " : "") << "{\"label\": " << jsonString(s.label)
            << ", \"endingValue\": " << plainFigure(s.endingValue)
            << ", \"totalReturn\": " << plainFigure(s.totalReturn)
            << ", \"simpleAnnual\": " << plainFigure(s.simpleAnnual)
            << ", \"compoundAnnual\": " << jsonNumber(s.compoundAnnual)
            << ", \"volatility\": " << jsonNumber(s.volatility)
            << ", \"largestDrawdown\": " << jsonNumber(s.largestDrawdown)
            << ", \"switches\": " << (s.switches ? std::to_string(*s.switches) : "null") << '}';
    }
    out << "], \"forecasts\": [";
    for (std::size_t k = 0; k < r.forecasts.size(); ++k) {
        const ForecastQuality& q = r.forecasts[k];
        // Without held months there are no errors to average, so the root mean square is passed on
        // as absent instead of as a number. A missing loss or direction test is written as null,
        // and its key stays in the object.
        out << (k > 0 ? ", " : "") << "{\"label\": " << jsonString(q.label)
            << ", \"meanAbsoluteError\": " << plainFigure(q.meanAbsoluteError) << ", \"rootMeanSquaredError\": "
            << jsonNumber(r.months.empty() ? std::nullopt : std::optional(q.rootMeanSquaredError))
            << ", \"dieboldMariano\": {\"absolute\": " << lossJson(q.absoluteLoss)
            << ", \"squared\": " << lossJson(q.squaredLoss) << "}, \"direction\": ";
        if (q.direction) {
            out << "{\"hits\": " << q.direction->hits << ", \"monthsMoved\": " << q.direction->monthsMoved
                << ", \"pValue\": " << jsonNumber(q.direction->pValue) << '}';
        } else {
            out << "null";
        }
        out << '}';
    }
    out << "], \"months\": [";
    for (std::size_t i = 0; i < r.months.size(); ++i) {
        const BacktestMonth& m = r.months[i];
        out << (i > 0 ? ", " : "") << "{\"date\": \"" << date(m.date) << "\", \"actualDate\": \"" << date(m.actualDate)
            << "\", \"bondYield\": " << plainFigure(m.bondYield) << ", \"billRate\": " << plainFigure(m.billRate)
            << ", \"forecasts\": {";
        for (std::size_t k = 0; k < m.forecasts.size(); ++k) {
            // A month's forecast k takes its name from r.forecasts[k], so the forecasts that
            // months carry must come first in that list.
            out << (k > 0 ? ", " : "") << jsonString(r.forecasts[k].label)
                << ": {\"forecast\": " << plainFigure(m.forecasts[k]) << ", \"position\": \""
                << holdingWord(m.positions[k]) << "\"}";
        }
        out << "}, \"actual\": " << plainFigure(m.actual) << ", \"bondReturn\": " << plainFigure(m.bondReturn)
            << ", \"billReturn\": " << plainFigure(m.billReturn) << ", \"values\": {";
        for (std::size_t k = 0; k < m.values.size(); ++k) {
            out << (k > 0 ? ", " : "") << jsonString(r.strategies[k].label) << ": " << plainFigure(m.values[k]);
        }
        out << "}}";
    }
    out << "], \"skipped\": [";
    for (std::size_t i = 0; i < r.skipped.size(); ++i) {
        out << (i > 0 ? ", " : "") << "{\"date\": \"" << date(r.skipped[i].date)
            << "\", \"reason\": " << jsonString(r.skipped[i].reason) << '}';
    }
    out << "]}\n";
}

void printBacktestCsv(const BacktestResult& r, std::ostream& out)
{
    // The held months, then the skipped ones with only their date and
    // reason, all under one header.
    out << "date,actual_date,bond_yield,bill_rate";
    std::size_t models = 0;
    for (const ForecastQuality& q : r.forecasts) {
        // The same condition decides the heading pair and the count, because the filler for
        // skipped months below is sized from models.
        if (q.direction) {
            out << ',' << csvName(q.label) << "_forecast," << csvName(q.label) << "_position";
            ++models;
        }
    }
    out << ",actual,bond_return,bill_return";
    for (const StrategyOutcome& s : r.strategies) {
        out << ',' << csvName(s.label) << "_value";
    }
    out << ",skipped\n";
    for (const BacktestMonth& m : r.months) {
        out << date(m.date) << ',' << date(m.actualDate) << ',' << plainFigure(m.bondYield) << ','
            << plainFigure(m.billRate);
        for (std::size_t k = 0; k < m.forecasts.size(); ++k) {
            out << ',' << plainFigure(m.forecasts[k]) << ',' << holdingWord(m.positions[k]);
        }
        out << ',' << plainFigure(m.actual) << ',' << plainFigure(m.bondReturn) << ',' << plainFigure(m.billReturn);
        for (const Decimal v : m.values) {
            out << ',' << plainFigure(v);
        }
        // The last comma opens the skipped column, which is empty for a held month.
        out << ",\n";
    }
    // Spans everything between the date and the reason. With 2 models and 4 strategies, 4 + 4 + 3
    // + 4 = 15 commas put the reason in column 16, under skipped. A column added to the header
    // needs one more comma here, or the reasons shift out of place.
    const std::string empty(4 + 2 * models + 3 + r.strategies.size(), ',');
    for (const SkippedMonth& s : r.skipped) {
        out << date(s.date) << empty << csvField(s.reason) << '\n';
    }
}
