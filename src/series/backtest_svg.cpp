/*
 * Turns a backtest's months into the text of one SVG picture with two panels. backtestSvg gathers
 * the points of each line by month index, panelFor finds a scale that holds them, axes draws the
 * grid, dates and frame on that scale, and plot draws the lines and legend. A panel's top and
 * month count must be the same in all these calls, since axes and plot each work out their own
 * pixels from them. Elements are painted in the order they are added, so what should lie on top is
 * added last.
 */
#include "series/backtest_svg.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace {

__extension__ using Wide = __int128; // a value's offset times the panel's height

constexpr int width = 960;
constexpr int height = 740;
constexpr int left = 80;
constexpr int right = 930;
constexpr int panelHeight = 250;
// The first frame ends at 70 + 250 = 320, with its dates at 340 and its legend at 364, clear of
// the second title at 406. The second legend comes at 714, inside the height of 740.
constexpr std::array<int, 2> panelTops{70, 420};

// The PC's colours by number.
constexpr std::array<const char*, 16> pc{"#000000", "#0000AA", "#00AA00", "#00AAAA", "#AA0000", "#AA00AA",
                                         "#AA5500", "#AAAAAA", "#555555", "#5555FF", "#55FF55", "#55FFFF",
                                         "#FF5555", "#FF55FF", "#FFFF55", "#FFFFFF"};
// These three are indexes into pc, as are the colours given to each Line.
constexpr int background = 1;
constexpr int ink = 15;
constexpr int grid = 9;

struct Line {
    // Not owned: for a strategy it points into the result's own label, which must stay alive and
    // unchanged while the Line is used.
    const char* label;
    int colour;
    // (month index, stored value); a gap between indexes breaks the line
    std::vector<std::pair<int, std::int64_t>> points;
};

std::string figure(std::int64_t stored, int decimals)
{
    // Counts on five places in the text and cuts without rounding: 425000 is "4.25000", and two
    // decimals leave "4.25". With none, the point goes too, so 10000000 gives "100".
    std::string text(decimalToText(fromStored(stored)).trimmedLeft().view());
    return text.substr(0, text.size() - static_cast<std::size_t>(5 - decimals) - (decimals == 0 ? 1 : 0));
}

// Counts from 0 at the period's first month: from November 2019, February 2020 is 12 + (2 - 11) =
// 3.
int monthIndex(const BacktestPeriod& p, CivilDate d)
{
    return (d.year - p.fromYear) * 12 + (d.month - p.fromMonth);
}

// A step of 1, 2 or 5 times a power of ten (in stored units) that gives
// four to ten lines over the range.
std::int64_t gridStep(std::int64_t range)
{
    std::int64_t step = 1;
    for (;;) {
        for (const std::int64_t k : {1, 2, 5}) {
            // A range of 130000 passes over 10000, which goes into it 13 times, and stops at
            // 20000, which goes 6 times.
            if (range / (step * k) <= 8) {
                return step * k;
            }
        }
        step *= 10;
    }
}

class Panel {
public:
    Panel(int top, std::int64_t low, std::int64_t high) : top_(top)
    {
        // One value alone, or none, has no range; a whole unit (1.00000) is given so that y never
        // divides by zero.
        if (high <= low) {
            high = low + 100000;
        }
        step_ = gridStep(high - low);
        // Division cuts toward zero, so a negative low is shifted first to round down: -30000 at
        // step 20000 gives -49999 / 20000 = -2, and a low of -40000.
        low_ = (low >= 0 ? low / step_ : (low - step_ + 1) / step_) * step_;
        // Rounded up, so the highest point stays inside the frame: 435000 at step 20000 gives
        // 440000.
        high_ = ((high + step_ - 1) / step_) * step_;
    }
    int y(std::int64_t v) const
    {
        const Wide span = high_ - low_;
        // Pixels count downward, so the height is taken from the panel's foot. With top 70 and a
        // scale of 400000 to 500000, 425000 is 25000 * 250 / 100000 = 62 pixels up, at 258.
        return top_ + panelHeight - static_cast<int>(static_cast<Wide>(v - low_) * panelHeight / span);
    }
    std::int64_t low() const { return low_; }
    std::int64_t high() const { return high_; }
    std::int64_t step() const { return step_; }

private:
    int top_;
    std::int64_t low_ = 0;
    std::int64_t high_ = 0;
    std::int64_t step_ = 1;
};

struct Svg {
    std::string text;
    void add(const std::string& s) { text += s + '\n'; }
};

std::string n(int v)
{
    return std::to_string(v);
}

void axes(Svg& svg, const BacktestResult& r, const Panel& panel, int top, int months, int decimals,
          const std::string& title)
{
    // Multiplying before dividing puts the last index exactly on the right edge: of 51 months,
    // index 1 is at 96 and index 51 at 930. plot must use the same formula, or the lines drift
    // from their dates.
    const auto x = [&](int i) { return left + i * (right - left) / std::max(1, months); };
    svg.add("<text x=\"" + n(left) + "\" y=\"" + n(top - 14) + "\" fill=\"" + pc[ink] + "\" font-size=\"16\">" + title +
            "</text>");
    // Both ends are multiples of the step, so the last grid line falls on the top of the frame.
    for (std::int64_t v = panel.low(); v <= panel.high(); v += panel.step()) {
        const int y = panel.y(v);
        svg.add("<line x1=\"" + n(left) + "\" y1=\"" + n(y) + "\" x2=\"" + n(right) + "\" y2=\"" + n(y) +
                "\" stroke=\"" + pc[grid] + "\" stroke-width=\"1\"/>");
        svg.add("<text x=\"" + n(left - 8) + "\" y=\"" + n(y + 4) + "\" fill=\"" + pc[ink] +
                "\" font-size=\"12\" text-anchor=\"end\">" + figure(v, decimals) + "</text>");
    }
    // A date under every January, or every few years where they crowd.
    const int years = months / 12 + 1;
    // 51 months count as 5 years and every January is dated; 300 months count as 26, and only
    // years divisible by 5 are.
    const int every = years <= 12 ? 1 : years <= 24 ? 2 : years <= 60 ? 5 : 10;
    for (int i = 0; i <= months; ++i) {
        // Months are counted from 0 here: from November, i = 2 gives (10 + 2) % 12 = 0, January,
        // and 12 / 12 adds one year.
        const int month = (r.settings.period.fromMonth - 1 + i) % 12;
        const int year = r.settings.period.fromYear + (r.settings.period.fromMonth - 1 + i) / 12;
        // A period under a year may hold no January, so its first month is dated whatever it is.
        if (month != 0 && !(i == 0 && months < 12)) {
            continue;
        }
        if (year % every != 0 && !(i == 0 && months < 12)) {
            continue;
        }
        const int bottom = top + panelHeight;
        svg.add("<line x1=\"" + n(x(i)) + "\" y1=\"" + n(top) + "\" x2=\"" + n(x(i)) + "\" y2=\"" + n(bottom + 5) +
                "\" stroke=\"" + pc[grid] + "\" stroke-width=\"1\"/>");
        svg.add(
            "<text x=\"" + n(x(i)) + "\" y=\"" + n(bottom + 20) + "\" fill=\"" + pc[ink] +
            "\" font-size=\"12\" text-anchor=\"middle\">" +
            std::string(isoDateText({static_cast<std::int16_t>(year), static_cast<std::int16_t>(month + 1), 1}).view())
                .substr(0, 7) +
            "</text>");
    }
    // Drawn after the grid, so that the frame covers the grid's ends.
    svg.add("<rect x=\"" + n(left) + "\" y=\"" + n(top) + "\" width=\"" + n(right - left) + "\" height=\"" +
            n(panelHeight) + "\" fill=\"none\" stroke=\"" + pc[ink] + "\" stroke-width=\"1\"/>");
}

void plot(Svg& svg, const std::vector<Line>& lines, const Panel& panel, int top, int months)
{
    const auto x = [&](int i) { return left + i * (right - left) / std::max(1, months); };
    int legend = left + 10;
    // Four lines would have 212 pixels each and are held to 190; six have 141, so the legend stays
    // within the panel's width.
    const int spacing = std::min(190, (right - left) / std::max(1, static_cast<int>(lines.size())));
    for (const Line& line : lines) {
        const std::string colour = pc[static_cast<std::size_t>(line.colour)];
        std::string points;
        int count = 0;
        // Not -1, which would make index 0 look like the continuation of an earlier point.
        int previous = -2;
        // A piece of one month alone, between gaps or in a backtest of one
        // month, has no length to draw: it is a point.
        int lastX = 0;
        int lastY = 0;
        const auto flush = [&] {
            if (count == 1) {
                svg.add("<circle cx=\"" + n(lastX) + "\" cy=\"" + n(lastY) + "\" r=\"3\" fill=\"" + colour + "\"/>");
            } else if (count > 1) {
                svg.add("<polyline fill=\"none\" stroke=\"" + colour + "\" stroke-width=\"2\" points=\"" + points +
                        "\"/>");
            }
            points.clear();
            count = 0;
        };
        for (const auto& [i, v] : line.points) {
            // Indexes 1, 2, 3 and 7 become a line of three points and a separate dot. The flush
            // before the first point finds a count of 0 and draws nothing.
            if (i != previous + 1) {
                flush();
            }
            lastX = x(i);
            lastY = panel.y(v);
            points += (points.empty() ? "" : " ") + n(lastX) + "," + n(lastY);
            ++count;
            previous = i;
        }
        // No gap follows the last piece, so it is drawn here.
        flush();
        // the legend under the dates
        const int key = top + panelHeight + 44;
        svg.add("<rect x=\"" + n(legend) + "\" y=\"" + n(key - 6) + "\" width=\"14\" height=\"4\" fill=\"" +
                pc[static_cast<std::size_t>(line.colour)] + "\"/>");
        svg.add("<text x=\"" + n(legend + 20) + "\" y=\"" + n(key) + "\" fill=\"" + pc[ink] + "\" font-size=\"12\">" +
                line.label + "</text>");
        legend += spacing;
    }
}

Panel panelFor(const std::vector<Line>& lines, int top)
{
    std::int64_t low = 0;
    std::int64_t high = 0;
    bool any = false;
    for (const Line& line : lines) {
        for (const auto& [i, v] : line.points) {
            // The first value replaces the starting 0; otherwise yields about 4 would get a scale
            // reaching down to 0.
            low = any ? std::min(low, v) : v;
            high = any ? std::max(high, v) : v;
            any = true;
        }
    }
    return Panel(top, low, high);
}

} // namespace

std::string backtestSvg(const BacktestResult& r)
{
    const int months = r.monthsAsked;
    std::vector<Line> yields{{"30-year yield", 15, {}}, {"Model 1 forecast", 14, {}}, {"Model 2 forecast", 11, {}}};
    // Each strategy in its forecaster's colour; the bonds and bills last.
    constexpr std::array<int, 4> modelColours{14, 11, 13, 7};
    std::vector<Line> values;
    for (std::size_t k = 0; k < r.strategies.size(); ++k) {
        const bool model = k + 2 < r.strategies.size();
        // The last two strategies have fixed colours. Of four, the first two take 14 and 11, the
        // third 10 and the fourth 12; a fifth forecaster would begin modelColours again.
        const int colour = model ? modelColours[k % modelColours.size()] : k + 2 == r.strategies.size() ? 10 : 12;
        values.push_back({r.strategies[k].label.c_str(), colour, {}});
    }
    int previous = -2;
    for (const BacktestMonth& m : r.months) {
        const int i = monthIndex(r.settings.period, m.date);
        // Put at i + 1 because the figure belongs to the month's end; index 0 is the start of the
        // period.
        yields[0].points.emplace_back(i + 1, m.actual.stored);
        yields[1].points.emplace_back(i + 1, m.forecasts[0].stored);
        yields[2].points.emplace_back(i + 1, m.forecasts[1].stored);
        for (std::size_t k = 0; k < values.size() && k < m.values.size(); ++k) {
            // The first month starts at 10000000, which is 100.00000. If months 0, 1 and 4 are
            // held, the points are at 0, 1, 2, 4 and 5, with the value at 2 repeated at 4. back()
            // needs an earlier point, so every month must carry a value for each strategy.
            if (i != previous + 1 || previous < 0) {
                // where a strategy starts again after a gap: its value before the month
                const std::int64_t before = previous < 0 ? 10000000 : values[k].points.back().second;
                values[k].points.emplace_back(i, before);
            }
            values[k].points.emplace_back(i + 1, m.values[k].stored);
        }
        // Set only after the loop, since all the strategies compare against the same previous
        // month.
        previous = i;
    }

    Svg svg;
    svg.add("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    svg.add("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + n(width) + "\" height=\"" + n(height) +
            "\" viewBox=\"0 0 " + n(width) + " " + n(height) + "\" font-family=\"monospace\">");
    svg.add("<rect width=\"100%\" height=\"100%\" fill=\"" + std::string(pc[background]) + "\"/>");
    const std::string period =
        std::string(isoDateText({r.settings.period.fromYear, r.settings.period.fromMonth, 1}).view()).substr(0, 7) +
        " to " + std::string(isoDateText({r.settings.period.toYear, r.settings.period.toMonth, 1}).view()).substr(0, 7);
    svg.add("<text x=\"" + n(width / 2) + "\" y=\"28\" fill=\"" + pc[ink] +
            "\" font-size=\"18\" text-anchor=\"middle\">pbond backtest, " + period + ": " +
            std::to_string(r.months.size()) + " months held, " + std::to_string(r.skipped.size()) + " skipped</text>");
    const Panel top = panelFor(yields, panelTops[0]);
    // The axes come before the plot so that the lines lie over the grid.
    axes(svg, r, top, panelTops[0], months, 2, "The 30-year yield a month later, and both models' forecasts of it (%)");
    plot(svg, yields, top, panelTops[0], months);
    const Panel bottom = panelFor(values, panelTops[1]);
    axes(svg, r, bottom, panelTops[1], months, 0, "The value of 100 in each strategy");
    plot(svg, values, bottom, panelTops[1], months);
    svg.add("</svg>");
    return svg.text;
}
