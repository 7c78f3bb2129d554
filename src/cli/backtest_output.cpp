#include "cli/backtest_output.h"

#include <ostream>
#include <string>

#include "cli/json_text.h"

namespace {

std::string date(CivilDate d)
{
    return std::string(isoDateText(d).view());
}

std::string month(std::int16_t year, std::int16_t m)
{
    return date({year, m, 1}).substr(0, 7);
}

std::string right(const std::string& text, std::size_t width)
{
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

std::string left(const std::string& text, std::size_t width)
{
    return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

const char* holdingWord(Holding h)
{
    return h == Holding::bonds ? "bonds" : "bills";
}

} // namespace

void printBacktestText(const BacktestResult& r, std::ostream& out)
{
    const BacktestPeriod& p = r.period;
    out << "Backtest " << month(p.fromYear, p.fromMonth) << " to " << month(p.toYear, p.toMonth) << ", day " << p.day
        << ": " << r.monthsAsked << " months, " << r.months.size() << " held, " << r.skipped.size() << " skipped\n\n";
    out << left("Strategy", 12) << right("Ending value", 16) << right("Total return", 16) << right("Annual yield", 16)
        << '\n';
    for (std::size_t k = 0; k < strategyCount; ++k) {
        const StrategyOutcome& s = r.strategies[k];
        out << left(strategyLabels[k], 12) << right(plainFigure(s.endingValue), 16)
            << right(plainFigure(s.totalReturn), 16) << right(plainFigure(s.annualYield), 16) << '\n';
    }
    out << '\n'
        << left("Forecast", 12) << right("Mean error", 16) << right("Direction", 16) << right("Hit rate %", 16) << '\n';
    for (std::size_t k = 0; k < forecastCount; ++k) {
        const ForecastQuality& q = r.forecasts[k];
        out << left(forecastLabels[k], 12) << right(plainFigure(q.meanAbsoluteError), 16)
            << right(std::to_string(q.hits) + " of " + std::to_string(r.months.size()), 16)
            << right(plainFigure(q.hitRate), 16) << '\n';
    }
    out << "\n"
        << left("Date", 11) << right("Bond", 10) << right("Bill", 10) << right("Model 1", 10) << right("", 6)
        << right("Model 2", 10) << right("", 6) << right("Actual", 10) << right("Model 1", 12) << right("Model 2", 12)
        << right("Bonds", 12) << right("Bills", 12) << '\n';
    for (const BacktestMonth& m : r.months) {
        out << left(date(m.date), 11) << right(plainFigure(m.bondYield), 10) << right(plainFigure(m.billRate), 10)
            << right(plainFigure(m.forecasts[0]), 10) << right(holdingWord(m.positions[0]), 6)
            << right(plainFigure(m.forecasts[1]), 10) << right(holdingWord(m.positions[1]), 6)
            << right(plainFigure(m.actual), 10);
        for (const Decimal v : m.values) {
            out << right(plainFigure(v), 12);
        }
        out << '\n';
    }
    if (!r.skipped.empty()) {
        out << "\nSkipped:\n";
        for (const SkippedMonth& s : r.skipped) {
            out << date(s.date) << "  " << s.reason << '\n';
        }
    }
}

void printBacktestJson(const BacktestResult& r, std::ostream& out)
{
    const BacktestPeriod& p = r.period;
    out << "{\"from\": \"" << month(p.fromYear, p.fromMonth) << "\", \"to\": \"" << month(p.toYear, p.toMonth)
        << "\", \"day\": " << p.day << ", \"monthsAsked\": " << r.monthsAsked << ", \"monthsHeld\": " << r.months.size()
        << ", \"strategies\": [";
    for (std::size_t k = 0; k < strategyCount; ++k) {
        const StrategyOutcome& s = r.strategies[k];
        out << (k > 0 ? ", " : "") << "{\"label\": " << jsonString(strategyLabels[k])
            << ", \"endingValue\": " << plainFigure(s.endingValue)
            << ", \"totalReturn\": " << plainFigure(s.totalReturn)
            << ", \"annualYield\": " << plainFigure(s.annualYield) << '}';
    }
    out << "], \"forecasts\": [";
    for (std::size_t k = 0; k < forecastCount; ++k) {
        const ForecastQuality& q = r.forecasts[k];
        out << (k > 0 ? ", " : "") << "{\"label\": " << jsonString(forecastLabels[k])
            << ", \"meanAbsoluteError\": " << plainFigure(q.meanAbsoluteError) << ", \"hits\": " << q.hits
            << ", \"hitRate\": " << plainFigure(q.hitRate) << '}';
    }
    out << "], \"months\": [";
    for (std::size_t i = 0; i < r.months.size(); ++i) {
        const BacktestMonth& m = r.months[i];
        out << (i > 0 ? ", " : "") << "{\"date\": \"" << date(m.date) << "\", \"actualDate\": \"" << date(m.actualDate)
            << "\", \"bondYield\": " << plainFigure(m.bondYield) << ", \"billRate\": " << plainFigure(m.billRate)
            << ", \"model1\": {\"forecast\": " << plainFigure(m.forecasts[0]) << ", \"position\": \""
            << holdingWord(m.positions[0]) << "\"}, \"model2\": {\"forecast\": " << plainFigure(m.forecasts[1])
            << ", \"position\": \"" << holdingWord(m.positions[1]) << "\"}, \"actual\": " << plainFigure(m.actual)
            << ", \"bondReturn\": " << plainFigure(m.bondReturn) << ", \"billReturn\": " << plainFigure(m.billReturn)
            << ", \"values\": [";
        for (std::size_t k = 0; k < strategyCount; ++k) {
            out << (k > 0 ? ", " : "") << plainFigure(m.values[k]);
        }
        out << "]}";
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
    out << "date,bond_yield,bill_rate,model1_forecast,model1_position,model2_forecast,model2_position,actual,"
           "model1_value,model2_value,bonds_value,bills_value\n";
    for (const BacktestMonth& m : r.months) {
        out << date(m.date) << ',' << plainFigure(m.bondYield) << ',' << plainFigure(m.billRate) << ','
            << plainFigure(m.forecasts[0]) << ',' << holdingWord(m.positions[0]) << ',' << plainFigure(m.forecasts[1])
            << ',' << holdingWord(m.positions[1]) << ',' << plainFigure(m.actual);
        for (const Decimal v : m.values) {
            out << ',' << plainFigure(v);
        }
        out << '\n';
    }
}
