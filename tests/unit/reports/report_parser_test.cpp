#include "reports/report_parser.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const SeriesRule& ruleFor(std::string_view keyword)
{
    for (const SeriesRule& rule : seriesRules) {
        if (rule.keyword == keyword) {
            return rule;
        }
    }
    ADD_FAILURE() << "no rule for " << keyword;
    return seriesRules[0];
}

// Cols 1 to `column - 1` hold the keyword and blanks, the figure starts at
// `column`, and the line runs on with blanks to `width` before its end.
std::string columnLine(const char* keyword, int column, const char* figure, int width, const char* end)
{
    std::string line = keyword;
    line.resize(static_cast<std::size_t>(column - 1), ' ');
    line += figure;
    line.resize(static_cast<std::size_t>(width), ' ');
    return line + end;
}

struct FieldCase {
    const char* field;
    std::int64_t stored;
};

TEST(ReportValue, FieldsReadAsTheirFigureOrLess)
{
    const FieldCase cases[] = {
        {"  462.69", 46269000},
        {"104.25", 10425000},
        {"6.875", 687500},
        {"19,876.54", 54000}, // a comma spoils the part before the point
        {"20123.5", 2012350000},
        {"40123.5", 50000}, // above 32767 before the point
        {"7.", 700000},
        {".5", 50000},
        {"1.2.3", 100000},
        {"1.12345", 112345},
        {"1.40000", 100000}, // five decimals reading above 32767
        {"1.123456", 100000},
        {"05.05", 505000},
        {"\t7.25", 25000}, // only blanks are trimmed
        {"725", 72500000},
        {"123456789012", 12345678901200000},
        {"", 0},
        {"abc", 0},
        {"1,000", 0},
        {"12\r", 0},
        // The minus sign: taken without a point, a part worth 0 with one.
        {"-725", -72500000},
        {"-7.25", 25000},
        {"7.-25", 700000},
        {"-.5", 50000},
        {"-", 0},
    };
    for (const auto& c : cases) {
        std::uint8_t status = 0;
        EXPECT_EQ(parseReportValue(c.field, status).stored, c.stored) << '"' << c.field << '"';
    }
}

struct ShortIntegerCase {
    const char* text;
    std::int16_t value;
};

TEST(ReportValue, ShortIntegersAreFiveDigitsAtMost)
{
    const ShortIntegerCase cases[] = {
        {"05", 5}, {"32767", 32767}, {"00000", 0}, {"32768", 0}, {"99999", 0}, {"000001", 0},
        {"", 0},   {"1 ", 0},        {"-5", 0},    {"1\r", 0},   {"1.2", 0},   {"x", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parseShortInteger(c.text), c.value) << '"' << c.text << '"';
    }
}

struct LineCase {
    const char* keyword;
    std::string line;
    std::int64_t stored;
};

TEST(ReportValue, LinesGiveTheFigureOfTheirRule)
{
    const LineCase cases[] = {
        {"Poors 500", "  462.69 Poors 500\r\n", 46269000},
        {"Tokyo", "  19876.54 Tokyo\r\n", 1987654000},
        // The keyword reaches into the field and spoils the decimals.
        {"Tokyo", "19876.54 Tokyo\r\n", 1987600000},
        {"Toronto", "   4012.25 Toronto\n", 401225000},
        {"Canadian Dollar", columnLine("Canadian Dollar", 33, "1.3812", 42, "\r\n"), 138120},
        {"Canadian Dollar", "Canadian Dollar 1.3812\r\n", 0}, // shorter than column 33
        {"Japanese Yen", columnLine("Japanese Yen", 33, "104.25", 43, "\r\n"), 10425000},
        {"Prime", "Prime     7.25\r\n", 725000},
        {"Prime", "Prime     7.25\n", 725000},
        {"Prime", "Prime rate 7.25\n", 25000}, // a letter joins the nine-character field
        {"Prime", "7.25\n", 700000},           // under ten characters the line feed stays in
        {"3 Month Bill", columnLine("3 Month Bill", 38, "3.52", 48, "\r\n"), 352000},
        {"30 Year", columnLine("30 Year", 35, "7.12", 44, "\r\n"), 712000},
        // Text ending in column 43 puts the carriage return inside the field.
        {"30 Year", columnLine("30 Year", 40, "7.45", 43, "\r\n"), 700000},
        {"30 Year", columnLine("30 Year", 40, "7.45", 43, "\n"), 700000},
    };
    for (const auto& c : cases) {
        std::uint8_t status = 0;
        const TextLine field = extractReportField(ruleFor(c.keyword), TextLine(c.line));
        EXPECT_EQ(parseReportValue(field, status).stored, c.stored) << c.keyword << ": \"" << c.line << '"';
    }
}

TEST(ReportField, EndOfLineFieldIsTheLastEightOrNineBeforeTheLineEnd)
{
    const SeriesRule& prime = ruleFor("Prime");
    EXPECT_EQ(extractReportField(prime, "Prime rate    7.25\r\n"), "    7.25");
    EXPECT_EQ(extractReportField(prime, "Prime rate     7.25\n"), "     7.25");
    EXPECT_EQ(extractReportField(prime, "7.25\r\n"), "7.25\r\n");
    EXPECT_EQ(extractReportField(ruleFor("Poors 500"), "462"), "462");
}

struct DateCase {
    const char* line;
    std::int16_t day, month, year;
};

TEST(ReportDate, LastWordFoundWinsAndMissingPartsStay)
{
    // Each line starts from day 9, month 9, year 1990.
    const DateCase cases[] = {
        {"Report for March 21, 1994\r\n", 21, 3, 1994},
        {"Report for March 12, 1995", 12, 3, 1995},
        {"Report for March 2, 1994, Friday", 4, 3, 1994},
        {"Report for Feb 3, 1996 Market", 3, 3, 1996},
        {"Report for 21 March 1997", 9, 3, 1990},
        {"Report for Dec 31, 1993", 31, 12, 1990},
        {"Report for", 9, 9, 1990},
        {"Report for march 1, 1995", 1, 9, 1995}, // month words are case-sensitive
    };
    for (const auto& c : cases) {
        std::int16_t day = 9, month = 9, year = 1990;
        parseReportDate(c.line, day, month, year);
        EXPECT_EQ(day, c.day) << c.line;
        EXPECT_EQ(month, c.month) << c.line;
        EXPECT_EQ(year, c.year) << c.line;
    }
}

} // namespace
