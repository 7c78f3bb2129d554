#include "series/backtest_document.h"

#include "series/backtest_summary.h"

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

} // namespace

std::vector<std::string> backtestDocument(const BacktestResult& r)
{
    std::vector<std::string> lines;
    lines.reserve(r.months.size() + r.skipped.size() + 16);
    for (const BacktestMonth& m : r.months) {
        std::string line(isoDateText(m.actualDate).view());
        putEndingAt(line, number(m.actual), actualEnd);
        putEndingAt(line, number(m.forecasts[0]), model1End);
        putEndingAt(line, number(m.forecasts[1]), model2End);
        putEndingAt(line, number(m.values[0]), pot1End);
        putEndingAt(line, number(m.values[1]), pot2End);
        lines.push_back(line);
    }

    lines.emplace_back();
    wrapInto(lines,
             "Each row: the 30-year yield a month after the table of day " + std::to_string(r.settings.period.day) +
                 " (a shorter month's last), dated when it was taken, both models' forecasts of it, and the "
                 "money pots of 100 that follow each model's choice of bonds or bills.",
             0);
    lines.emplace_back();
    for (std::string& line : backtestSummary(r)) {
        lines.push_back(std::move(line));
    }
    return lines;
}
