// The backtest's picture: a whole SVG document in the PC's colours, a line
// broken where months were skipped, dates and figures on the axes.

#include "series/backtest_svg.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "series/backtest_results.h"

namespace {

std::size_t count(const std::string& text, const std::string& part)
{
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++n;
    }
    return n;
}

TEST(BacktestSvg, DrawsEachSeriesAsLinesBrokenAtSkippedMonths)
{
    BacktestResult r;
    r.settings.period = {2023, 11, 2024, 4, 1};
    r.monthsAsked = 6;
    // Held: November, December, then March after two skipped months.
    for (const CivilDate d : {CivilDate{2023, 11, 1}, CivilDate{2023, 12, 1}, CivilDate{2024, 3, 1}}) {
        BacktestMonth m;
        m.date = d;
        m.actualDate = monthsAway(d, 1);
        m.actual = fromStored(400000 + d.month * 1000);
        m.forecasts = {fromStored(410000), fromStored(390000)};
        m.values = {fromStored(10100000), fromStored(9900000), fromStored(10500000), fromStored(10040000)};
        r.months.push_back(m);
    }
    r.skipped = {{{2024, 1, 1}, "table"}, {{2024, 2, 1}, "table"}};
    addFixedStrategies(r);

    const std::string svg = backtestSvg(r);
    EXPECT_TRUE(
        svg.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\""));
    EXPECT_TRUE(svg.ends_with("</svg>\n"));
    EXPECT_EQ(count(svg, "<"), count(svg, ">"));
    // Seven lines (three yields, four strategies), each in two pieces; the
    // yields of March alone are a point each, a piece with no length.
    EXPECT_EQ(count(svg, "<polyline"), 11u);
    EXPECT_EQ(count(svg, "<circle"), 3u);
    EXPECT_NE(svg.find("fill=\"#0000AA\""), std::string::npos); // the PC's blue behind
    for (const char* colour : {"#FFFFFF", "#FFFF55", "#55FFFF", "#55FF55", "#FF5555"}) {
        EXPECT_NE(svg.find(std::string("stroke=\"") + colour + "\""), std::string::npos) << colour;
    }
    EXPECT_NE(svg.find(">2024-01</text>"), std::string::npos); // a date under January
    EXPECT_NE(svg.find(">4.10</text>"), std::string::npos);    // a yield figure on its axis
    EXPECT_NE(svg.find(": 3 months held, 2 skipped<"), std::string::npos) << svg.substr(0, 600);
    EXPECT_EQ(svg.find("nan"), std::string::npos);
}

// The points of the first line drawn in `colour`, as (x, y).
std::vector<std::pair<int, int>> linePoints(const std::string& svg, const std::string& colour)
{
    const std::size_t line = svg.find("<polyline fill=\"none\" stroke=\"" + colour + "\"");
    std::vector<std::pair<int, int>> points;
    if (line == std::string::npos) {
        return points;
    }
    const std::size_t from = svg.find("points=\"", line) + 8;
    std::istringstream in(svg.substr(from, svg.find('"', from) - from));
    int x = 0;
    int y = 0;
    char comma = 0;
    while (in >> x >> comma >> y) {
        points.emplace_back(x, y);
    }
    return points;
}

// Up is more, in both panels: the month of the highest yield and the
// highest value is drawn above the month of the lowest, and time runs right.
TEST(BacktestSvg, HigherFiguresAreDrawnHigher)
{
    BacktestResult r;
    r.settings.period = {2024, 1, 2024, 3, 1};
    r.monthsAsked = 3;
    const std::int64_t yields[] = {400000, 500000, 450000};
    const std::int64_t bonds[] = {10000000, 11000000, 10500000};
    for (int k = 0; k < 3; ++k) {
        BacktestMonth m;
        m.date = {2024, static_cast<std::int16_t>(k + 1), 1};
        m.actualDate = monthsAway(m.date, 1);
        m.actual = fromStored(yields[k]);
        m.forecasts = {fromStored(450000), fromStored(450000)};
        m.values = {fromStored(10000000), fromStored(10000000), fromStored(bonds[k]), fromStored(10000000)};
        r.months.push_back(m);
    }
    for (const char* label : {"Model 1", "Model 2", "100% Bonds", "100% Bills"}) {
        StrategyOutcome s;
        s.label = label;
        r.strategies.push_back(s);
    }
    const std::string svg = backtestSvg(r);
    // The yield's line has the three months; a strategy's starts at 100
    // before the first.
    for (const auto& [colour, drawn] : {std::pair{"#FFFFFF", 3u}, std::pair{"#55FF55", 4u}}) {
        auto points = linePoints(svg, colour);
        ASSERT_EQ(points.size(), drawn) << colour;
        points.erase(points.begin(), points.end() - 3);
        EXPECT_LT(points[0].first, points[1].first) << colour;
        EXPECT_LT(points[1].first, points[2].first) << colour;
        // SVG counts y down from the top.
        EXPECT_LT(points[1].second, points[2].second) << colour;
        EXPECT_LT(points[2].second, points[0].second) << colour;
    }
}

TEST(BacktestSvg, ASingleMonthIsDrawnAsPoints)
{
    BacktestResult r;
    r.settings.period = {2024, 3, 2024, 3, 1};
    r.monthsAsked = 1;
    BacktestMonth m;
    m.date = {2024, 3, 1};
    m.actualDate = {2024, 4, 1};
    m.actual = fromStored(420000);
    m.forecasts = {fromStored(410000), fromStored(430000)};
    m.values = {fromStored(10100000), fromStored(9900000), fromStored(10500000), fromStored(10040000)};
    r.months.push_back(m);
    addFixedStrategies(r);
    const std::string svg = backtestSvg(r);
    // The yield and both forecasts a point each; each strategy a line from
    // its 100 at the start to its value after the month.
    EXPECT_EQ(count(svg, "<circle"), 3u);
    EXPECT_EQ(count(svg, "<polyline"), 4u);
    EXPECT_NE(svg.find("<circle cx=\"930\""), std::string::npos) << svg; // at the month's end, the right edge
}

TEST(BacktestSvg, AnEmptyBacktestIsStillAPicture)
{
    BacktestResult r;
    r.settings.period = {2030, 1, 2030, 1, 1};
    r.monthsAsked = 1;
    const std::string svg = backtestSvg(r);
    EXPECT_TRUE(svg.ends_with("</svg>\n"));
    EXPECT_EQ(count(svg, "<polyline"), 0u);
}

} // namespace
