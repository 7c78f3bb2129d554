/*
 * Lays a backtest out as lines of text: the rows of the months held, an explanation, the counts,
 * two small tables and, where months were skipped, their reasons. backtestDocument fills one
 * vector from top to bottom; putEndingAt right-aligns figures on fixed columns and wrapInto breaks
 * running text at documentWidth. A result with no months still gets the explanation and both
 * tables.
 */
#include "series/backtest_document.h"

namespace {

// Where each figure ends, counted from the document's first column: under
// the last letter of its heading ("Actual", "Model 1", "Model 2", "Model 1",
// "Model 2").
constexpr std::size_t actualEnd = 19;
constexpr std::size_t model1End = 31;
constexpr std::size_t model2End = 44;
constexpr std::size_t pot1End = 56;
constexpr std::size_t pot2End = 67;

// The leading blanks go because putEndingAt takes the text's length as the figure's width.
std::string number(Decimal value)
{
    return std::string(decimalToText(value).trimmedLeft().view());
}

// Puts the text so that it ends at column `end`, with at least one blank
// before it.
void putEndingAt(std::string& line, const std::string& text, std::size_t end)
{
    // Columns count from 0: "6.12345" ending at 19 starts at 13. The comparison comes first
    // because the sizes are unsigned and the difference would wrap for a longer text.
    const std::size_t wanted = end + 1 > text.size() ? end + 1 - text.size() : 0;
    // A line already at or past that start gets one blank, so long figures move right instead of
    // running together.
    line.append(wanted > line.size() ? wanted - line.size() : 1, ' ');
    line += text;
}

std::string padded(const std::string& text, std::size_t width)
{
    return text.size() >= width ? text + " " : text + std::string(width - text.size(), ' ');
}

// A long text over several lines at word breaks, the later ones indented.
void wrapInto(std::vector<std::string>& lines, const std::string& text, std::size_t indent)
{
    std::string line;
    std::size_t from = 0;
    while (from < text.size()) {
        std::size_t to = text.find(' ', from);
        to = to == std::string::npos ? text.size() : to;
        const std::string word = text.substr(from, to - from);
        if (!line.empty() && line.size() + 1 + word.size() > documentWidth) {
            lines.push_back(line);
            line = std::string(indent, ' ');
        } else if (!line.empty() && line.find_first_not_of(' ') != std::string::npos) {
            line += ' ';
        }
        // A word longer than a whole line is cut to the room left. The line is no longer than
        // documentWidth here, so the subtraction cannot wrap.
        line += word.substr(0, documentWidth - line.size());
        from = to + 1;
    }
    if (!line.empty()) {
        lines.push_back(line);
    }
}

} // namespace

std::vector<std::string> backtestDocument(const BacktestResult& r)
{
    std::vector<std::string> lines;
    lines.reserve(r.months.size() + r.skipped.size() + 16);
    for (const BacktestMonth& m : r.months) {
        // The row is dated by the month the forecasts were for, not by the table's own date.
        std::string line(isoDateText(m.actualDate).view());
        putEndingAt(line, number(m.actual), actualEnd);
        putEndingAt(line, number(m.forecasts[0]), model1End);
        putEndingAt(line, number(m.forecasts[1]), model2End);
        putEndingAt(line, number(m.values[0]), pot1End);
        putEndingAt(line, number(m.values[1]), pot2End);
        lines.push_back(line);
    }

    const BacktestPeriod& p = r.period;
    const auto month = [](std::int16_t y, std::int16_t mo) {
        return std::string(isoDateText({y, mo, 1}).view()).substr(0, 7);
    };
    lines.emplace_back();
    wrapInto(lines,
             "Each row: the 30-year yield one month after the table of day " + std::to_string(p.day) +
                 ", both models' forecasts of it, and the money pots of 100 that follow each model's choice "
                 "of bonds or bills.",
             0);
    lines.emplace_back();
    wrapInto(lines,
             "Backtest " + month(p.fromYear, p.fromMonth) + " to " + month(p.toYear, p.toMonth) + ": " +
                 std::to_string(r.monthsAsked) + " months, " + std::to_string(r.months.size()) + " held, " +
                 std::to_string(r.skipped.size()) + " skipped",
             2);
    lines.emplace_back();
    // The headings end at columns 25, 39 and 53, the ends given to the figures below: 12 + 2 + 12
    // characters put the last letter of "Ending value" at 25.
    lines.push_back(padded("Strategy", 12) + "  Ending value  Total return  Annual yield");
    for (std::size_t k = 0; k < strategyCount; ++k) {
        std::string line = padded(strategyLabels[k], 12);
        putEndingAt(line, number(r.strategies[k].endingValue), 25);
        putEndingAt(line, number(r.strategies[k].totalReturn), 39);
        putEndingAt(line, number(r.strategies[k].annualYield), 53);
        lines.push_back(line);
    }
    lines.emplace_back();
    lines.push_back(padded("Forecast", 12) + "    Mean error  Right way       Hit rate %");
    for (std::size_t k = 0; k < forecastCount; ++k) {
        std::string line = padded(forecastLabels[k], 12);
        putEndingAt(line, number(r.forecasts[k].meanAbsoluteError), 25);
        // The hit count is left-aligned, starting at column 28 under "Right way" when the mean
        // error ended at 25.
        line += "  " + std::to_string(r.forecasts[k].hits) + " of " + std::to_string(r.months.size());
        putEndingAt(line, number(r.forecasts[k].hitRate), 53);
        lines.push_back(line);
    }
    if (!r.skipped.empty()) {
        lines.emplace_back();
        lines.emplace_back("Skipped months:");
        for (const SkippedMonth& s : r.skipped) {
            // Eleven is the date's ten characters and its blank, so later lines start under the
            // reason.
            wrapInto(lines, std::string(isoDateText(s.date).view()) + " " + s.reason, 11);
        }
    }
    return lines;
}
