/*
 * Turns a judged backtest into lines of plain text: the period and its terms, two strategy tables,
 * two forecast tables, the verdicts in words, and the skipped months. Sentences go through
 * wrapInto, which keeps them to the summary's width, while table rows are built from fixed-width
 * cells and pushed as they are. Figures that do not exist, such as a test that could not be made,
 * are shown as a dash. The sections append to one shared vector, so the order of the calls is the
 * order on the page.
 */
#include "series/backtest_summary.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr std::size_t labelWidth = 14;

std::string number(Decimal value)
{
    return std::string(decimalToText(value).trimmedLeft().view());
}

std::string padded(const std::string& text, std::size_t width)
{
    // A text that fills the width still gets one blank after it, so a long label pushes its row to
    // the right but never runs into the next cell.
    return text.size() >= width ? text + " " : text + std::string(width - text.size(), ' ');
}

// The text right-aligned in `width`, after at least one blank.
std::string column(const std::string& text, std::size_t width)
{
    // Text too long for its cell is kept whole: "1234567" in a width of 7 comes out as 8
    // characters and shifts the rest of the row.
    return text.size() + 1 >= width ? " " + text : std::string(width - text.size(), ' ') + text;
}

std::string month(std::int16_t year, std::int16_t m)
{
    // Day 1 exists in every month, and the first seven characters of the ISO date are the year and
    // month, as in 1990-01.
    return std::string(isoDateText({year, m, 1}).view()).substr(0, 7);
}

std::string pPhrase(double p)
{
    // Tests the same bound as pValueText before calling it, so the phrase never reads "p =
    // <0.001".
    return p < 0.0005 ? "p < 0.001" : "p = " + pValueText(p);
}

bool significant(double p)
{
    return p < significanceLevel;
}

std::string lossVerdict(const LossTest& test, const std::string& loss)
{
    // The statistic is the model's mean loss less that of "no change", scaled, so a negative one
    // means the model's losses were smaller. A statistic of -2.10 with p 0.036 reads as beat, "DM
    // -2.10, p = 0.036, significant".
    const std::string how = test.statistic < 0   ? "beat \"no change\""
                            : test.statistic > 0 ? "lost to \"no change\""
                                                 : "tied with \"no change\"";
    return how + " on " + loss + " loss (DM " + fixedFigure(test.statistic, 2) + ", " + pPhrase(test.pValue) +
           (significant(test.pValue) ? ", significant)" : ", not significant)");
}

} // namespace

std::string countOf(std::size_t n, const std::string& thing)
{
    // The plural only adds an s, so `thing` must be a regular noun in the singular.
    return std::to_string(n) + " " + thing + (n == 1 ? "" : "s");
}

std::string fixedFigure(std::optional<double> value, int decimals)
{
    if (!value || !std::isfinite(*value)) {
        // Covers both a figure that was never worked out and an infinity or NaN, so callers can
        // pass an optional straight in.
        return "-";
    }
    char text[64];
    // snprintf stops at the buffer's size, so a figure beyond 63 characters is cut and cannot
    // overrun it.
    std::snprintf(text, sizeof text, "%.*f", decimals, *value);
    std::string s = text;
    // A figure that rounds to nothing shows no sign.
    if (s.starts_with("-") && s.find_first_not_of("-0.") == std::string::npos) {
        // With two decimals, -0.004 prints as "-0.00" and becomes "0.00"; "-0.01" holds a digit
        // other than 0 and keeps its sign.
        s.erase(0, 1);
    }
    return s;
}

std::string pValueText(double p)
{
    // Below 0.0005 three places would round to 0.000, which would read as a p-value of nothing.
    return p < 0.0005 ? "<0.001" : fixedFigure(p, 3);
}

// Fills lines greedily, breaking at blanks. The first line starts at the margin and only the lines
// after it get the indent, which must be smaller than summaryWidth or the room left for a word
// underflows. Empty text adds no line.
void wrapInto(std::vector<std::string>& lines, const std::string& text, std::size_t indent)
{
    std::string line;
    std::size_t from = 0;
    while (from < text.size()) {
        std::size_t to = text.find(' ', from);
        to = to == std::string::npos ? text.size() : to;
        const std::string word = text.substr(from, to - from);
        // The 1 is the blank that would join the word to the line, so a line may fill the width
        // exactly.
        if (!line.empty() && line.size() + 1 + word.size() > summaryWidth) {
            lines.push_back(line);
            line = std::string(indent, ' ');
        } else if (!line.empty() && line.find_first_not_of(' ') != std::string::npos) {
            line += ' ';
        }
        // The cut acts only on a word too long for a line of its own; its remaining characters are
        // dropped to hold the width.
        line += word.substr(0, summaryWidth - line.size());
        from = to + 1;
    }
    if (!line.empty()) {
        lines.push_back(line);
    }
}

namespace {

// The period, its months, and how the bonds and the switches are counted.
void addPeriod(std::vector<std::string>& lines, const BacktestResult& r)
{
    const BacktestSettings& s = r.settings;
    const BacktestPeriod& p = s.period;
    std::string period = "Backtest " + month(p.fromYear, p.fromMonth) + " to " + month(p.toYear, p.toMonth) + ", day " +
                         std::to_string(p.day) + ": " + countOf(static_cast<std::size_t>(r.monthsAsked), "month") +
                         ", " + std::to_string(r.months.size()) + " held, " + std::to_string(r.skipped.size()) +
                         " skipped";
    if (r.monthsLearning > 0) {
        period += ", " + std::to_string(r.monthsLearning) + " learning only";
    }
    wrapInto(lines, period, 2);
    for (const std::string& gap : r.forecastGaps) {
        wrapInto(lines, gap, 2);
    }
    // The sentence has to match how the months' bondReturn was worked out. On the linear leg, B =
    // 6 and A = 5.7 give 6 / 12 + 100 x 0.3 / 6 = 5.5 percent for the month.
    wrapInto(lines,
             s.bondLeg == BondLeg::bond
                 ? "Bonds: a par 30-year bond bought at each month's date at its yield and sold at the next "
                   "month's at the actual yield, priced with accrued interest."
                 : "Bonds: B / 12 + 100 (B - A) / B a month, the linear figure of the results screen.",
             2);
    if (s.switchCost.stored != 0) {
        wrapInto(lines, "Each change of a model's position costs " + number(s.switchCost) + " % of its value.", 2);
    }
}

// Each strategy's value and returns, then its risk and switches.
void addStrategyTables(std::vector<std::string>& lines, const BacktestResult& r)
{
    lines.emplace_back();
    // Headings and rows repeat the same cell widths, so a change to one needs the other. These
    // lines bypass wrapInto: the widths add up to 57 here and 68 in the next table, within the
    // document's 72 columns.
    lines.push_back(padded("Strategy", labelWidth) + column("Ending value", 14) + column("Total return", 14) +
                    column("Simple annual", 15));
    for (const StrategyOutcome& o : r.strategies) {
        lines.push_back(padded(o.label, labelWidth) + column(number(o.endingValue), 14) +
                        column(number(o.totalReturn), 14) + column(number(o.simpleAnnual), 15));
    }
    lines.emplace_back();
    lines.push_back(padded("Strategy", labelWidth) + column("Compound annual %", 18) + column("Volatility %", 14) +
                    column("Drawdown %", 12) + column("Switches", 10));
    for (const StrategyOutcome& o : r.strategies) {
        // Switches are counted for the models only, so 100% Bonds and 100% Bills show a dash
        // there.
        lines.push_back(padded(o.label, labelWidth) + column(fixedFigure(o.compoundAnnual, 2), 18) +
                        column(fixedFigure(o.volatility, 2), 14) + column(fixedFigure(o.largestDrawdown, 2), 12) +
                        column(o.switches ? std::to_string(*o.switches) : "-", 10));
    }
}

// Each forecast's errors against "no change", then its direction.
void addForecastTables(std::vector<std::string>& lines, const BacktestResult& r)
{
    lines.emplace_back();
    lines.push_back(padded("Forecast", labelWidth) + column("Mean error", 11) + column("RMSE", 9) +
                    column("DM abs", 8) + column("p", 7) + column("DM sq", 8) + column("p", 7));
    for (const ForecastQuality& q : r.forecasts) {
        // The root mean squared error is a plain double starting at 0, so with no months held it
        // is passed as absent; otherwise it would print as a perfect 0.00000.
        std::string line =
            padded(q.label, labelWidth) + column(number(q.meanAbsoluteError), 11) +
            column(fixedFigure(r.months.empty() ? std::nullopt : std::optional(q.rootMeanSquaredError), 5), 9);
        // The order follows the headings, absolute then squared. A missing test still fills its 8
        // + 7 columns, which keeps the squared pair under its own heading.
        for (const std::optional<LossTest>& t : {q.absoluteLoss, q.squaredLoss}) {
            line += t ? column(fixedFigure(t->statistic, 2), 8) + column(pValueText(t->pValue), 7)
                      : column("-", 8) + column("-", 7);
        }
        lines.push_back(line);
    }
    lines.emplace_back();
    lines.push_back(padded("Direction", labelWidth) + column("Right way", 11) + column("Moved", 8) +
                    column("Hit rate %", 12) + column("p", 8));
    for (const ForecastQuality& q : r.forecasts) {
        if (!q.direction) {
            continue;
        }
        const DirectionFigure& d = *q.direction;
        // 100.0 makes the division floating point: 230 hits in 400 moves give 57.5. With no moves
        // there is no rate, and the p-value is replaced by a dash too.
        const std::optional<double> rate =
            d.monthsMoved > 0 ? std::optional<double>(100.0 * d.hits / d.monthsMoved) : std::nullopt;
        lines.push_back(padded(q.label, labelWidth) + column(std::to_string(d.hits), 11) +
                        column(std::to_string(d.monthsMoved), 8) + column(fixedFigure(rate, 1), 12) +
                        column(d.monthsMoved > 0 ? pValueText(d.pValue) : "-", 8));
    }
}

// The figures in words: the returns, which forecasts won, and each model's tests.
void addVerdicts(std::vector<std::string>& lines, const BacktestResult& r)
{
    lines.emplace_back();
    std::string compound = "Compound annual return:";
    for (std::size_t k = 0; k < r.strategies.size(); ++k) {
        compound +=
            (k > 0 ? ", " : " ") + fixedFigure(r.strategies[k].compoundAnnual, 2) + "% for " + r.strategies[k].label;
    }
    wrapInto(lines, compound + ".", 2);
    std::vector<std::string> winners;
    for (const ForecastQuality& q : r.forecasts) {
        // The p-value is two-sided, so a heavy defeat is significant as well; the sign of the
        // statistic is what makes it a win.
        const auto won = [](const std::optional<LossTest>& t) {
            return t && t->statistic < 0 && significant(t->pValue);
        };
        if (won(q.absoluteLoss) || won(q.squaredLoss)) {
            winners.push_back(q.label);
        }
    }
    // The 0.05 in these sentences is literal text, while the choice of winners uses
    // significanceLevel; the two must be changed together.
    std::string verdict = "By a significant margin (p < 0.05), ";
    for (std::size_t k = 0; k < winners.size(); ++k) {
        // Joins the labels as "A", "A and B" or "A, B and C".
        verdict += (k == 0 ? "" : k + 1 == winners.size() ? " and " : ", ") + winners[k];
    }
    wrapInto(lines,
             winners.empty() ? "No forecast beat \"no change\" by a significant margin (p < 0.05)."
                             : verdict + " beat \"no change\" on absolute or squared loss.",
             2);
    for (const ForecastQuality& q : r.forecasts) {
        if (!q.direction) {
            continue; // "no change" itself
        }
        // One sentence stands for both tests as soon as either is absent, since the other branch
        // dereferences both.
        if (!q.absoluteLoss || !q.squaredLoss) {
            wrapInto(lines, q.label + ": too few months, or errors too alike, to test against \"no change\".", 2);
        } else {
            wrapInto(lines,
                     q.label + " " + lossVerdict(*q.absoluteLoss, "absolute") + " and " +
                         lossVerdict(*q.squaredLoss, "squared") + ".",
                     2);
        }
        const DirectionFigure& d = *q.direction;
        if (d.monthsMoved == 0) {
            wrapInto(lines, q.label + ": the yield never moved, so no direction to judge.", 2);
        } else {
            wrapInto(lines,
                     q.label + " had the direction right in " + std::to_string(d.hits) + " of the " +
                         countOf(static_cast<std::size_t>(d.monthsMoved), "month") + " the yield moved (" +
                         pPhrase(d.pValue) + (significant(d.pValue) ? ", significant)." : ", not significant)."),
                     2);
        }
    }
}

} // namespace

std::vector<std::string> backtestSummary(const BacktestResult& r)
{
    std::vector<std::string> lines;
    addPeriod(lines, r);
    addStrategyTables(lines, r);
    addForecastTables(lines, r);
    addVerdicts(lines, r);
    if (!r.skipped.empty()) {
        lines.emplace_back();
        lines.emplace_back("Skipped months:");
        for (const SkippedMonth& m : r.skipped) {
            // The date's ten characters and a blank make 11, so a wrapped reason continues under
            // its own first letter.
            wrapInto(lines, std::string(isoDateText(m.date).view()) + " " + m.reason, 11);
        }
    }
    return lines;
}
