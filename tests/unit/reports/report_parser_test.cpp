/*
 * Feeds tables of report text to the parsing functions and checks both what they store and how
 * they refuse. Single fields go through parseReportValue, whole lines through readReportFigure
 * with the rule that ruleFor looks up, and date lines through parseReportDate. Figures are
 * compared as whole hundred-thousandths, so 7.25 is expected as 725000 and no comparison needs a
 * tolerance. A refused figure has a fault and a stored value of 0, while a refused part of a date
 * leaves the caller's variable as it was.
 */
#include "reports/report_parser.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Finds a rule by its exact keyword, so the tables can name a series without depending on its
// place in seriesRules.
const SeriesRule& ruleFor(std::string_view keyword)
{
    for (const SeriesRule& rule : seriesRules) {
        if (rule.keyword == keyword) {
            return rule;
        }
    }
    // ADD_FAILURE marks the test as failed but does not leave the function, and the reference
    // returned needs an object. The row then runs on with the first rule, so its later failures
    // follow from this one.
    ADD_FAILURE() << "no rule for " << keyword;
    return seriesRules[0];
}

// Cols 1 to `column - 1` hold the keyword and blanks, the figure starts at
// `column`, and the line runs on with blanks to `width` before its end.
std::string columnLine(const char* keyword, int column, const char* figure, int width, const char* end)
{
    std::string line = keyword;
    // Columns count from 1, so a figure at column 33 has 32 characters before it. resize also
    // cuts: a keyword longer than that would lose its end.
    line.resize(static_cast<std::size_t>(column - 1), ' ');
    line += figure;
    // This would cut a figure that reaches past `width`. With column 37 and "1.3812" the figure
    // ends exactly at column 42, so a width of 42 adds nothing and loses nothing.
    line.resize(static_cast<std::size_t>(width), ' ');
    return line + end;
}

// A figure read exactly (fault none, stored) or refused (its fault), with the
// text it was found as.
struct FieldCase {
    const char* field;
    // In hundred-thousandths: 462.69 is 46269000.
    std::int64_t stored;
    FigureFault fault;
    const char* text;
};

constexpr FigureFault read = FigureFault::none;
constexpr FigureFault notPlain = FigureFault::notPlain;

// Twelve digits before the point and five decimals make at most 99999999999999999, which fits in
// 64 bits. Further decimals are dropped without rounding, so 0.000009 is read without a fault and
// stores 0. Only the fault tells such a zero from a refusal.
TEST(ReportValue, FieldsReadExactlyOrAreRefused)
{
    const FieldCase cases[] = {
        {"  462.69", 46269000, read, "462.69"},
        {"104.25", 10425000, read, "104.25"},
        {"6.875", 687500, read, "6.875"},
        {"19,876.54", 0, notPlain, "19,876.54"},
        {"20123.5", 2012350000, read, "20123.5"},
        {"40123.5", 4012350000, read, "40123.5"}, // of any size, not only up to 32767
        {"7.", 700000, read, "7."},
        {".5", 50000, read, ".5"},
        {"1.2.3", 0, notPlain, "1.2.3"},
        {"1.12345", 112345, read, "1.12345"},
        {"1.40000", 140000, read, "1.40000"},
        {"1.123456", 112345, read, "1.123456"}, // a sixth decimal is cut
        {"0.000009", 0, read, "0.000009"},
        {"05.05", 505000, read, "05.05"},
        {"\t7.25", 0, notPlain, "\t7.25"}, // only blanks are trimmed
        {"725", 72500000, read, "725"},
        {"123456789012", 12345678901200000, read, "123456789012"},
        {"999999999999.99999", 99999999999999999, read, "999999999999.99999"},
        {"1234567890123", 0, notPlain, "1234567890123"}, // 13 digits before the point
        {"", 0, FigureFault::missing, ""},
        {"   \r\n", 0, FigureFault::missing, ""},
        {".", 0, notPlain, "."},
        {"abc", 0, notPlain, "abc"},
        {"1,000", 0, notPlain, "1,000"},
        {"12\r", 1200000, read, "12"}, // the line end is no part of the figure
        {"7.4  \r\n", 740000, read, "7.4"},
        {"19876.54 Tokyo", 1987654000, read, "19876.54"}, // the first word only
        {"-725", 0, notPlain, "-725"},
        {"-7.25", 0, notPlain, "-7.25"},
        {"7.-25", 0, notPlain, "7.-25"},
        {"-.5", 0, notPlain, "-.5"},
        {"-", 0, notPlain, "-"},
        {"+544.75", 0, notPlain, "+544.75"},
    };
    for (const auto& c : cases) {
        std::uint8_t status = 0;
        const ReportFigure figure = parseReportValue(c.field, status);
        EXPECT_EQ(figure.fault, c.fault) << '"' << c.field << '"';
        EXPECT_EQ(figure.value.stored, c.stored) << '"' << c.field << '"';
        // The text is the word as it was found, so it still shows decimals that the stored value
        // has dropped.
        EXPECT_EQ(figure.text, c.text) << '"' << c.field << '"';
    }
}

struct ShortIntegerCase {
    const char* text;
    // 0 is the result for a real zero and for refused text alike, as "00000" and "32768" show, so
    // the value alone cannot tell them apart.
    std::int16_t value;
};

// Length and range are separate limits. "000001" has a small value but six digits, and "32768" has
// five digits but is one more than a std::int16_t holds; both give 0. Nothing is trimmed, so even
// "1 " is refused and the caller has to pass bare digits.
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
    // A string of its own, because columnLine returns temporaries that a pointer would outlive.
    std::string line;
    std::int64_t stored;
    FigureFault fault;
    const char* text; // as a refusal shows it
};

// A figure cut at the edge of its field can still look like a good one, so the characters beside
// the field count too. In "Prime 123456789.25\r\n" the last eight characters before the line end
// are "56789.25"; taken alone they would store 5678925000. The row expects startsBefore and the
// whole word instead.
TEST(ReportValue, LinesGiveTheFigureOfTheirRuleOrARefusal)
{
    // Columns 33 to 42 filled to the edge, and one character more.
    const std::string canadianToTheEdge = columnLine("Canadian Dollar", 37, "1.3812", 42, "");
    // The odd text "rime\t7.25" comes from the end-of-line field: nine characters stand before a
    // bare line feed, which leaves out the "P", and the tab does not split the word.
    const LineCase cases[] = {
        {"Poors 500", "  462.69 Poors 500\r\n", 46269000, read, ""},
        {"Tokyo", "  19876.54 Tokyo\r\n", 1987654000, read, ""},
        {"Tokyo", "19876.54 Tokyo\r\n", 1987654000, read, ""},  // the keyword is past the figure
        {"Tokyo", "  19876.54Tokyo\r\n", 1987654000, read, ""}, // a letter does not continue it
        {"Tokyo", "  119876.54 Tokyo\r\n", 0, FigureFault::runsPast, "119876.54"},
        {"Toronto", "   4012.25 Toronto\n", 401225000, read, ""},
        {"Canadian Dollar", columnLine("Canadian Dollar", 33, "1.3812", 42, "\r\n"), 138120, read, ""},
        {"Canadian Dollar", "Canadian Dollar 1.3812\r\n", 0, FigureFault::missing, ""}, // shorter than column 33
        {"Canadian Dollar", canadianToTheEdge + "5\r\n", 0, FigureFault::runsPast, "1.38125"},
        {"Canadian Dollar", canadianToTheEdge + " Ottawa\r\n", 138120, read, ""},
        {"Japanese Yen", columnLine("Japanese Yen", 33, "104.25", 43, "\r\n"), 10425000, read, ""},
        {"Prime", "Prime     7.25\r\n", 725000, read, ""},
        {"Prime", "Prime     7.25\n", 725000, read, ""},
        {"Prime", "Prime rate    7.25\r\n", 725000, read, ""}, // the last word of the field
        {"Prime", "Prime rate 7.25\n", 725000, read, ""},
        {"Prime", "7.25\n", 725000, read, ""}, // under ten characters the line end is in the field
        {"Prime", "Prime 123456789.25\r\n", 0, FigureFault::startsBefore, "123456789.25"},
        {"Prime", "Prime\t7.25\n", 0, notPlain, "rime\t7.25"},
        {"3 Month Bill", columnLine("3 Month Bill", 38, "3.52", 48, "\r\n"), 352000, read, ""},
        {"30 Year", columnLine("30 Year", 35, "7.12", 44, "\r\n"), 712000, read, ""},
        // Text ending in column 43 puts the carriage return inside the field.
        {"30 Year", columnLine("30 Year", 40, "7.45", 43, "\r\n"), 745000, read, ""},
        {"30 Year", columnLine("30 Year", 40, "7.45", 43, "\n"), 745000, read, ""},
        {"30 Year", columnLine("30 Year", 32, "1234567.12", 44, "\r\n"), 0, FigureFault::startsBefore, "1234567.12"},
    };
    for (const auto& c : cases) {
        std::uint8_t status = 0;
        const ReportFigure figure = readReportFigure(ruleFor(c.keyword), TextLine(c.line), status);
        // Labels the expectations below it. A failed lookup in the call above is reported by
        // ruleFor with its own keyword.
        SCOPED_TRACE(std::string(c.keyword) + ": \"" + c.line + '"');
        EXPECT_EQ(figure.fault, c.fault);
        EXPECT_EQ(figure.value.stored, c.stored);
        // Rows that are read leave their text empty in the table, so it is compared for refusals
        // only.
        if (c.fault != read) {
            EXPECT_EQ(figure.text, c.text);
        }
    }
}

// The field is the last ten characters of the line less its line end: eight remain with "\r\n" and
// nine with "\n". A line of fewer than ten characters comes back whole, line end included.
TEST(ReportField, EndOfLineFieldIsTheLastEightOrNineBeforeTheLineEnd)
{
    const SeriesRule& prime = ruleFor("Prime");
    EXPECT_EQ(extractReportField(prime, "Prime rate    7.25\r\n"), "    7.25");
    EXPECT_EQ(extractReportField(prime, "Prime rate     7.25\n"), "     7.25");
    EXPECT_EQ(extractReportField(prime, "7.25\r\n"), "7.25\r\n");
    // A rule with fixed columns gives as much of its field as a short line has.
    EXPECT_EQ(extractReportField(ruleFor("Poors 500"), "462"), "462");
}

struct DateCase {
    const char* line;
    std::int16_t day, month, year;
    // With no part found this is the month, so the month is tested before the others.
    DatePart missing;
};

// A day needs its comma, so "21 March" has none, and a month goes by its first letters, so
// "Market" turns February into March. The day is checked against the month and year of the same
// line: February 29 passes in 1996 and 2000 but not in 1995 or 1900. After "12, March 32," the
// earlier 12 is not used instead. Parts that were found are stored even when another is missing,
// so changed variables do not mean success.
TEST(ReportDate, LastWordFoundWinsAndTheFirstMissingPartIsNamed)
{
    // Each line starts from day 9, month 9, year 1990; a missing part stays.
    const DateCase cases[] = {
        {"Report for March 21, 1994\r\n", 21, 3, 1994, DatePart::none},
        {"Report for March 12, 1995", 12, 3, 1995, DatePart::none},
        {"Report for March 2, 1994, Friday", 2, 3, 1994, DatePart::none}, // "1994," is no day
        {"Report for March 05, 1994", 5, 3, 1994, DatePart::none},
        {"Report for 1994, March 21, 1994", 21, 3, 1994, DatePart::none},
        {"Report no. 12, March 21, 1994", 21, 3, 1994, DatePart::none},
        {"Report no. 12, March 32, 1994", 9, 3, 1994, DatePart::dayNotInMonth},
        {"Report for Feb 29, 1996", 29, 2, 1996, DatePart::none},
        {"Report for Feb 29, 2000", 29, 2, 2000, DatePart::none},
        {"Report for April 30, 1994", 30, 4, 1994, DatePart::none},
        // A day its month does not have is refused, never read as another.
        {"Report for March 32, 1994", 9, 3, 1994, DatePart::dayNotInMonth},
        {"Report for March 99, 1994", 9, 3, 1994, DatePart::dayNotInMonth},
        {"Report for February 30, 1994", 9, 2, 1994, DatePart::dayNotInMonth},
        {"Report for Feb 29, 1995", 9, 2, 1995, DatePart::dayNotInMonth},
        {"Report for Feb 29, 1900", 9, 2, 1900, DatePart::dayNotInMonth},
        {"Report for April 31, 1994", 9, 4, 1994, DatePart::dayNotInMonth},
        {"Report for March 0, 1994", 9, 3, 1994, DatePart::dayNotInMonth},
        {"Report for March 123, 1994", 9, 3, 1994, DatePart::day},
        {"Report for Feb 3, 1996 Market", 3, 3, 1996, DatePart::none},
        {"Report for March 21, 2026", 21, 3, 2026, DatePart::none},
        {"Report for Dec 31, 1993", 31, 12, 1993, DatePart::none},
        {"Report for Jan 1, 1900", 1, 1, 1900, DatePart::none},
        {"Report for Jan 1, 2099", 1, 1, 2099, DatePart::none},
        {"Report for 21 March 1997", 9, 3, 1997, DatePart::day},
        {"Report for March 21, 2100", 21, 3, 1990, DatePart::year},
        {"Report for March 21, 1899", 21, 3, 1990, DatePart::year},
        {"Report for March 21, no year", 21, 3, 1990, DatePart::year},
        {"Report for", 9, 9, 1990, DatePart::month},
        {"Report for march 1, 1995", 1, 9, 1995, DatePart::month}, // month words are case-sensitive
    };
    for (const auto& c : cases) {
        // Set again for each row. No line holds day 9, month 9 or year 1990, so these values in a
        // result prove that the part was left alone.
        std::int16_t day = 9, month = 9, year = 1990;
        EXPECT_EQ(parseReportDate(c.line, day, month, year), c.missing) << c.line;
        EXPECT_EQ(day, c.day) << c.line;
        EXPECT_EQ(month, c.month) << c.line;
        EXPECT_EQ(year, c.year) << c.line;
    }
}

} // namespace
