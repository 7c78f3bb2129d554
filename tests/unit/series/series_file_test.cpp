// A series file's lines into observations, or a refusal naming the line.

#include "series/series_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(SeriesFile, ReadsTheValueColumnOfEitherHeader)
{
    struct Case {
        const char* name;
        const char* text;
        std::vector<std::pair<const char*, std::int64_t>> expected;
    };
    const Case cases[] = {
        {"statistics service, missing values skipped",
         "observation_date,DGS30\n2024-01-02,4.03\n2024-01-03,.\n2024-01-04,\n2024-01-05,4.1\n",
         {{"2024-01-02", 403000}, {"2024-01-05", 410000}}},
        {"market-data site: Close, not the second column",
         "Date,Open,High,Low,Close,Adj Close,Volume\n2024-01-02,1,2,3,4769.830078,5,6\n",
         {{"2024-01-02", 476983007}}},
        {"byte-order mark and CR LF",
         "\xEF\xBB\xBF"
         "DATE,DGS30\r\n2024-01-02,4.03\r\n2024-01-03,-0.5\r\n",
         {{"2024-01-02", 403000}, {"2024-01-03", -50000}}},
        {"seven decimals cut after the fifth, not rounded",
         "DATE,X\n2024-01-02,1.2345678\n2024-01-03,-.0000099\n",
         {{"2024-01-02", 123456}, {"2024-01-03", 0}}},
        {"quoted fields and a last line without a line feed",
         "\"Date\",\"Close\"\n\"2024-01-02\",\"7\"",
         {{"2024-01-02", 700000}}},
        {"a header alone", "DATE,DGS30\n", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SeriesParse parse = parseSeriesLines(c.text);
        EXPECT_EQ(parse.fault.kind, SeriesLineFault::none) << describeSeriesFault(parse.fault);
        ASSERT_EQ(parse.observations.size(), c.expected.size());
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_EQ(isoDateText(dateOfDayNumber(parse.observations[i].dayNumber)), c.expected[i].first);
            EXPECT_EQ(parse.observations[i].value.stored, c.expected[i].second);
        }
    }
}

TEST(SeriesFile, RefusesAnythingElseNamingTheLineAndText)
{
    struct Case {
        const char* text;
        SeriesLineFault kind;
        std::size_t line;
        const char* message;
    };
    const Case cases[] = {
        {"DATE,X\n2024-01-02,1\n2024-01-02,2\n", SeriesLineFault::notRising, 3,
         "line 3: the dates do not rise: 2024-01-02 after 2024-01-02"},
        {"DATE,X\n2024-01-03,1\n2024-01-02,2\n", SeriesLineFault::notRising, 3,
         "line 3: the dates do not rise: 2024-01-02 after 2024-01-03"},
        {"DATE,X\n2024-01-02,1\n2024-01-03,1e5\n", SeriesLineFault::badValue, 3,
         "line 3: \"1e5\" is not a plain number"},
        {"DATE,X\n2024-01-02,+1\n", SeriesLineFault::badValue, 2, "line 2: \"+1\" is not a plain number"},
        {"DATE,X\n2024-01-02,1 \n", SeriesLineFault::badValue, 2, "line 2: \"1 \" is not a plain number"},
        {"DATE,X\n2024-01-02,5.\n", SeriesLineFault::badValue, 2, "line 2: \"5.\" is not a plain number"},
        {"DATE,X\n2024-01-02,1234567890123\n", SeriesLineFault::badValue, 2,
         "line 2: \"1234567890123\" is not a plain number"},
        {"DATE,X\n2024-02-30,1\n", SeriesLineFault::badDate, 2, "line 2: \"2024-02-30\" is not a date YYYY-MM-DD"},
        {"DATE,X\n01/02/2024,1\n", SeriesLineFault::badDate, 2, "line 2: \"01/02/2024\" is not a date YYYY-MM-DD"},
        {"DATE,X\n2024-01-02\n", SeriesLineFault::fieldCount, 2,
         "line 2: 1 fields where the header has 2: \"2024-01-02\""},
        {"DATE\n2024-01-02,1\n", SeriesLineFault::noValueColumn, 1,
         "line 1: the header \"DATE\" names no value column"},
        {"", SeriesLineFault::noHeader, 1, "empty: no header line"},
        {"DATE,X\n2024-01-02,\x1b[2J\n", SeriesLineFault::badValue, 2, "line 2: \"?[2J\" is not a plain number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const SeriesParse parse = parseSeriesLines(c.text);
        EXPECT_EQ(parse.fault.kind, c.kind);
        EXPECT_EQ(parse.fault.line, c.line);
        EXPECT_EQ(describeSeriesFault(parse.fault), c.message);
    }
}

} // namespace
