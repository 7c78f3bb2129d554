// A series file's lines into observations, or a refusal naming the line and
// the fix: every layout the world writes that pbond reads, and the ones it
// refuses because their meaning is not certain.

#include "series/series_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The case that read the Open price with status 0: the header's Close in
// lower case was not found, and the second column was taken instead.
TEST(SeriesFile, ReadsALowerCaseCloseAsClose)
{
    // Open and close differ, so taking the second column would store 475381000 and fail the value
    // check below.
    const SeriesParse parse = parseSeriesLines("date,open,high,low,close,volume\n2024-01-02,4753.81,1,1,4779.21,9\n");
    ASSERT_EQ(parse.fault.kind, SeriesLineFault::none) << describeSeriesFault(parse.fault);
    // Stops the test unless exactly one observation came, since the next line indexes it.
    ASSERT_EQ(parse.observations.size(), 1u);
    EXPECT_EQ(parse.observations[0].value.stored, 477921000);
    // The column is reported as the header spells it, although the match ignored case.
    EXPECT_EQ(parse.layout.valueColumn, "close");
}

// Compares both the observations and the layout the parser settled on, so a right figure reached
// through a wrong reading of the file still fails. Each row is one file's text together with the
// options it is read with.
TEST(SeriesFile, ReadsEveryLayoutWhoseMeaningIsCertain)
{
    // Rows are filled by position, so one that sets a late member must spell out every member
    // before it, even at its default: a row with its own options also gives the dates, delimiter,
    // order and missing count. A new member is best added at the end, or the longer rows shift.
    struct Case {
        const char* name;
        const char* text;
        // Dates and stored values, oldest first whatever order the file has. A date repeated with
        // the same value is expected once: 3 and 3.00 on 2024-01-03 both store 300000 and give one
        // observation.
        std::vector<std::pair<const char*, std::int64_t>> expected;
        // Each row has to name its column, as the null default is no name to compare with.
        const char* column = nullptr;
        // Slash dates are settled by the file as a whole, not line by line: 01/02/2024 is 1
        // February when 13/02/2024 follows it, and 2 January when it is read month first. A date
        // on an early line therefore can't be final until a later line or the caller's option
        // decides. A header with no data leaves the layout at none.
        DateLayout dates = DateLayout::dashed;
        // The delimiter also decides how figures are read. In a semicolon file the comma is the
        // decimal mark and the point groups thousands, so 4.779,21 stores 477921000; in a comma
        // file a figure with grouped thousands has to be in quotes, as "4,845.65" is.
        SeriesDelimiter delimiter = SeriesDelimiter::comma;
        // Tells the order of the file, not of the observations. It stays false for a file with a
        // single date, which neither rises nor falls.
        bool newestFirst = false;
        // Counts dated rows whose value is blank or a mark of a missing day: a point and a blank
        // make 2 in the first case. The spreadsheet's empty rows carry no date, so they are
        // skipped without being counted.
        std::size_t missing = 0;
        // The number is the series being read, which lets the parser know its identifier among
        // several columns: with 1 it picks DGS30 rather than REALTIME. With only two columns the
        // second is taken whatever its name, as X and Schluss show.
        SeriesReadOptions options{3, SlashOrder::unknown};
    };
    // Values are cut to five places, never rounded: 4769.830078 stores 476983007, and -.0000099
    // stores 0. A point before three digits is read as thousands only after an earlier figure has
    // shown the file's style: after 4,5 the figure 147.125 is 147125, stored as 14712500000. A
    // time or zone never moves the date, so 16:00 at -05:00 stays on 2024-01-03. The byte-order
    // mark is a literal of its own because D and A are hexadecimal digits and would otherwise be
    // taken into the escape before them.
    const Case cases[] = {
        {"statistics service, missing values skipped",
         "observation_date,DGS30\n2024-01-02,4.03\n2024-01-03,.\n2024-01-04,\n2024-01-05,4.1\n",
         {{"2024-01-02", 403000}, {"2024-01-05", 410000}},
         "DGS30",
         DateLayout::dashed,
         SeriesDelimiter::comma,
         false,
         2},
        {"Close, not the second column",
         "Date,Open,High,Low,Close,Adj Close,Volume\n2024-01-02,1,2,3,4769.830078,5,6\n",
         {{"2024-01-02", 476983007}},
         "Close"},
        {"capitals, and blanks around names and fields",
         "DATE, OPEN , CLOSE \n 2024-01-02 , 1 , 7.5 \n",
         {{"2024-01-02", 750000}},
         "CLOSE"},
        {"Adj Close where there is no Close", "Date,Open,Adj Close,Volume\n2024-01-02,1,2.5,3\n", {{"2024-01-02", 250000}},
         "Adj Close"},
        {"Price, in quotes with thousands separators and month-first dates",
         "\"Date\",\"Price\",\"Open\",\"Vol.\",\"Change %\"\n\"01/31/2024\",\"4,845.65\",\"4,899.19\",\"\",\"-1.61%\"\n"
         "\"01/30/2024\",\"4,924.97\",\"4,925.89\",\"\",\"-0.06%\"\n",
         {{"2024-01-30", 492497000}, {"2024-01-31", 484565000}},
         "Price",
         DateLayout::monthDaySlashed,
         SeriesDelimiter::comma,
         true},
        {"the series' identifier among several columns", "DATE,REALTIME,DGS30\n2024-01-02,x,4.03\n",
         {{"2024-01-02", 403000}}, "DGS30", DateLayout::dashed, SeriesDelimiter::comma, false, 0, {1, SlashOrder::unknown}},
        {"the service's SP500, which is pbond's sp500 too", "observation_date,SP500,x\n2024-01-02,4742.83,y\n",
         {{"2024-01-02", 474283000}}, "SP500", DateLayout::dashed, SeriesDelimiter::comma, false, 0,
         {3, SlashOrder::unknown}},
        {"every mark of a missing day",
         "Date,Close\n2024-01-01,null\n2024-01-02,NaN\n2024-01-03,NA\n2024-01-04,N/A\n2024-01-05,#N/A\n2024-01-06,-\n"
         "2024-01-07,NULL\n2024-01-08,3\n",
         {{"2024-01-08", 300000}},
         "Close",
         DateLayout::dashed,
         SeriesDelimiter::comma,
         false,
         7},
        {"semicolons with the decimal comma and day-first dots", "Datum;Schluss\n31.01.2024;4.779,21\n01.02.2024;4779,5\n",
         {{"2024-01-31", 477921000}, {"2024-02-01", 477950000}}, "Schluss", DateLayout::dotted, SeriesDelimiter::semicolon},
        {"a point and three digits as thousands once a decimal comma has shown", "Datum;Schluss\n31.01.2024;4,5\n"
         "01.02.2024;147.125\n",
         {{"2024-01-31", 450000}, {"2024-02-01", 14712500000}}, "Schluss", DateLayout::dotted, SeriesDelimiter::semicolon},
        {"a point and three digits as thousands once two groups have shown", "Datum;Schluss\n31.01.2024;4.779.210\n"
         "01.02.2024;4.779\n",
         {{"2024-01-31", 477921000000}, {"2024-02-01", 477900000}}, "Schluss", DateLayout::dotted,
         SeriesDelimiter::semicolon},
        {"tabs", "Date\tOpen\tClose\n2024-01-31\t1\t4779.21\n", {{"2024-01-31", 477921000}}, "Close",
         DateLayout::dashed, SeriesDelimiter::tab},
        {"a quoted header name with the delimiter and a doubled quote",
         "Date,\"Note \"\"a, b\"\"\",Close\n2024-01-31,\"x, y\",\"12,345,678.5\"\n",
         {{"2024-01-31", 1234567850000}},
         "Close"},
        {"newest first, and a date twice with one value",
         "Date,Close\n2024-01-04,4\n2024-01-03,3\n2024-01-03,3.00\n2024-01-02,2\n",
         {{"2024-01-02", 200000}, {"2024-01-03", 300000}, {"2024-01-04", 400000}},
         "Close",
         DateLayout::dashed,
         SeriesDelimiter::comma,
         true},
        {"notes above the header, blank lines and a spreadsheet's empty rows",
         "# exported 2024-02-01\n\n#\nDate,Close\n\n2024-01-02,1\n,\n  \n2024-01-03,2\n",
         {{"2024-01-02", 100000}, {"2024-01-03", 200000}},
         "Close"},
        {"a time after the date, a zone ignored",
         "Date,Close\n2024-01-02T00:00:00Z,1\n2024-01-03T16:00:00.000-05:00,2\n",
         {{"2024-01-02", 100000}, {"2024-01-03", 200000}},
         "Close"},
        {"a blank and midnight after the date", "Date,Close\n2024-01-02 00:00:00,1\n", {{"2024-01-02", 100000}},
         "Close"},
        {"year first with slashes", "Date,Close\n2024/1/2,1\n2024/01/31,2\n", {{"2024-01-02", 100000}, {"2024-01-31", 200000}},
         "Close", DateLayout::slashedYearFirst},
        {"no separator", "Date,Close\n20240102,1\n", {{"2024-01-02", 100000}}, "Close", DateLayout::compact},
        {"slash dates settled day first by a later line", "Date,Close\n01/02/2024,1\n13/02/2024,2\n",
         {{"2024-02-01", 100000}, {"2024-02-13", 200000}}, "Close", DateLayout::dayMonthSlashed},
        {"slash dates settled month first", "Date,Close\n1/2/2024,1\n1/13/2024,2\n",
         {{"2024-01-02", 100000}, {"2024-01-13", 200000}}, "Close", DateLayout::monthDaySlashed},
        {"slash dates the user says are day first", "Date,Close\n01/02/2024,1\n", {{"2024-02-01", 100000}}, "Close",
         DateLayout::dayMonthSlashed, SeriesDelimiter::comma, false, 0, {3, SlashOrder::dayFirst}},
        {"slash dates the user says are month first", "Date,Close\n01/02/2024,1\n", {{"2024-01-02", 100000}}, "Close",
         DateLayout::monthDaySlashed, SeriesDelimiter::comma, false, 0, {3, SlashOrder::monthFirst}},
        {"byte-order mark and CR LF", "\xEF\xBB\xBF" "DATE,DGS30\r\n2024-01-02,4.03\r\n2024-01-03,-0.5\r\n",
         {{"2024-01-02", 403000}, {"2024-01-03", -50000}}, "DGS30"},
        {"seven decimals cut after the fifth, not rounded", "DATE,X\n2024-01-02,1.2345678\n2024-01-03,-.0000099\n",
         {{"2024-01-02", 123456}, {"2024-01-03", 0}}, "X"},
        {"a last line without a line feed", "\"Date\",\"Close\"\n\"2024-01-02\",\"7\"", {{"2024-01-02", 700000}},
         "Close"},
        {"a header alone", "DATE,DGS30\n", {}, "DGS30", DateLayout::none},
        // A long line is scanned in blocks of bytes: a quote in its last,
        // short block still sends it to the quoted split.
        {"a quote in a long line's last bytes",
         "Date,Open,High,Low,Close,Volume\n2024-01-02,1.5,1.5,1.5,4779.215,\"1,000\"\n", {{"2024-01-02", 477921500}},
         "Close"},
        {"the 29th of February after the 28th, in a leap year", "Date,Close\n2024-02-28,1\n2024-02-29,2\n",
         {{"2024-02-28", 100000}, {"2024-02-29", 200000}}, "Close"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SeriesParse parse = parseSeriesLines(c.text, c.options);
        // A failed ASSERT leaves the whole test, so the rows after it are not run; the trace names
        // the row that stopped it.
        ASSERT_EQ(parse.fault.kind, SeriesLineFault::none) << describeSeriesFault(parse.fault);
        // The sizes must agree before the loop below indexes both lists by the same i.
        ASSERT_EQ(parse.observations.size(), c.expected.size());
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            // The day number is turned back into a date, so a failure shows a readable day, and a
            // wrong leap day such as 2024-02-29 shows as a different date.
            EXPECT_EQ(isoDateText(dateOfDayNumber(parse.observations[i].dayNumber)), c.expected[i].first);
            EXPECT_EQ(parse.observations[i].value.stored, c.expected[i].second);
        }
        EXPECT_EQ(parse.layout.valueColumn, c.column);
        EXPECT_EQ(parse.layout.dates, c.dates);
        EXPECT_EQ(parse.layout.delimiter, c.delimiter);
        EXPECT_EQ(parse.layout.newestFirst, c.newestFirst);
        EXPECT_EQ(parse.layout.missingDays, c.missing);
    }
}

// Each row is a file that must be refused as a whole. The kind, the line and the wording are
// checked separately, because the message is what tells the user how to mend the file.
TEST(SeriesFile, RefusesWhatIsNotCertainNamingTheLineAndTheFix)
{
    struct Case {
        const char* text;
        SeriesLineFault kind;
        std::size_t line;
        // Looked for inside the description, so a row may give just the part that matters to it.
        // Text quoted from the file is made printable first: the escape byte in the last row comes
        // out as a question mark.
        const char* message; // the whole message, or words it holds
        // An order given by the caller is binding. Under monthFirst, 13/01/2024 is refused for its
        // month 13 and is not tried again day first.
        SlashOrder order = SlashOrder::unknown;
    };
    const Case cases[] = {
        {"Date,Open,High,Low,Volume\n2024-01-02,1,2,3,4\n", SeriesLineFault::noValueColumn, 1,
         "line 1: no value column among \"Date\", \"Open\", \"High\", \"Low\", \"Volume\"; name the one to read "
         "Close, Price or Value"},
        {"Date,Price,Value\n2024-01-02,1,2\n", SeriesLineFault::twoValueColumns, 1,
         "line 1: both \"Price\", \"Value\" could be the value; rename or remove one"},
        {"DATE\n2024-01-02,1\n", SeriesLineFault::noValueColumn, 1, "the header \"DATE\" names no value column"},
        {"Date,Close\n2024-01-02,1\n2024-01-03,2\n2024-01-03,2.5\n", SeriesLineFault::twoValues, 4,
         "lines 3 and 4: 2024-01-03 twice, with 2.00000 and 2.50000; keep the right one"},
        {"Date,Close\n2024-01-03,.\n2024-01-03,2\n", SeriesLineFault::twoValues, 3, "with a missing day and 2.00000"},
        {"Date,Close\n01/02/2024,1\n03/04/2024,2\n", SeriesLineFault::slashUnsettled, 2,
         "line 2: no date shows whether \"01/02/2024\" is MM/DD/YYYY or DD/MM/YYYY; say which with --date-order mdy "
         "or --date-order dmy"},
        {"Date,Close\n13/01/2024,1\n01/13/2024,2\n", SeriesLineFault::slashBothWays, 3,
         "lines 2 and 3: \"13/01/2024\" has the day first and \"01/13/2024\" the month"},
        {"Date,Close\n13/01/2024,1\n", SeriesLineFault::badDate, 2, "line 2: \"13/01/2024\" is no date: month must be from 1 to 12 (read as MM/DD/YYYY)",
         SlashOrder::monthFirst},
        {"Date,Close\n01/31/24,1\n", SeriesLineFault::twoDigitYear, 2,
         "line 2: \"01/31/24\" has a two-digit year; save the file with four-digit years"},
        {"Date,Close\n31.01.24,1\n", SeriesLineFault::twoDigitYear, 2, "two-digit year"},
        {"Date,Close\n24-01-31,1\n", SeriesLineFault::twoDigitYear, 2, "two-digit year"},
        {"Date,Close\n2024-01-02,1\n2024/01/03,2\n", SeriesLineFault::otherDateLayout, 3,
         "line 3: \"2024/01/03\" is not written as the file's first date, \"2024-01-02\""},
        {"Date,Close\n2024-01-02,1\n2024-01-04,2\n2024-01-03,3\n", SeriesLineFault::notInOrder, 4,
         "line 4: 2024-01-03 after 2024-01-04: the dates neither rise nor fall throughout; sort the file by date"},
        {"2024-01-02,4.03\n2024-01-03,4.05\n", SeriesLineFault::dataForHeader, 1,
         "line 1: \"2024-01-02,4.03\" is a date and a value, not a header"},
        {"Date,Close\n2024-01-02,\"4.03\n", SeriesLineFault::badQuotes, 2, "a quote left open"},
        {"Date,Close\n2024-01-02,\"4\"x\n", SeriesLineFault::badQuotes, 2, "text after a closing quote"},
        {"Date,Close\n2024-01-02,4,779.21\n", SeriesLineFault::fieldCount, 2,
         "line 2: 3 fields where the header has 2: \"2024-01-02,4,779.21\"; a figure with a thousands separator goes "
         "in quotes (\"4,779.21\")"},
        {"DATE,X\n2024-01-02\n", SeriesLineFault::fieldCount, 2,
         "line 2: 1 fields where the header has 2: \"2024-01-02\""},
        {"Date;Close\n2024-01-02;4779.21\n", SeriesLineFault::badValue, 2,
         "line 2: \"4779.21\" is not a number with a decimal comma, as a semicolon file writes it"},
        {"Date;Close\n2024-01-02;4.03\n", SeriesLineFault::badValue, 2, "\"4.03\" is not a number"},
        {"Date;Close\n2024-01-02;147.125\n2024-01-03;4,5\n", SeriesLineFault::pointUnsettled, 2,
         "line 2: is \"147.125\" a thousand and more or a decimal? No value above it shows the file's decimal comma; "
         "write the decimal comma, or give the file commas between fields"},
        {"Date;Close\n2024-01-02;4,5\n2024-01-03;147.12\n", SeriesLineFault::badValue, 3, "\"147.12\" is not a number"},
        {"Date,Close\n2024-01-02,\"4,77.21\"\n", SeriesLineFault::badValue, 2,
         "line 2: \"4,77.21\" is not a number with a decimal point"},
        {"Date,Close\n2024-01-02,\"4779,21\"\n", SeriesLineFault::badValue, 2, "\"4779,21\" is not a number"},
        {"Date,Close\n2024-01-02,1e5\n", SeriesLineFault::badValue, 2, "\"1e5\" is not a number"},
        {"Date,Close\n2024-01-02,+1\n", SeriesLineFault::badValue, 2, "\"+1\" is not a number"},
        {"Date,Close\n2024-01-02,5.\n", SeriesLineFault::badValue, 2, "\"5.\" is not a number"},
        {"Date,Close\n2024-01-02,1234567890123\n", SeriesLineFault::badValue, 2, "\"1234567890123\" is not a number"},
        {"Date,Close\n2024-02-30,1\n", SeriesLineFault::badDate, 2,
         "line 2: \"2024-02-30\" is no date: February 2024 has 29 days"},
        {"Date,Close\n31.02.2023,1\n", SeriesLineFault::badDate, 2, "is no date: February 2023 has 28 days"},
        // In the month of the line before, a day is still checked.
        {"Date,Close\n2023-02-28,1\n2023-02-29,2\n", SeriesLineFault::badDate, 3,
         "line 3: \"2023-02-29\" is no date: February 2023 has 28 days"},
        {"Date,Close\n2024-01-05,1\n2024-01-00,2\n", SeriesLineFault::badDate, 3, "line 3: \"2024-01-00\" is no date"},
        {"Date,Open,High,Low,Close\n2024-01-02,1.50,1.50,1.50,4779.21,9\n", SeriesLineFault::fieldCount, 2,
         "line 2: 6 fields where the header has 5"},
        {"Date,Close\nJan 2 2024,1\n", SeriesLineFault::badDate, 2,
         "line 2: \"Jan 2 2024\" is not a date YYYY-MM-DD, YYYY/MM/DD, YYYYMMDD, DD.MM.YYYY, MM/DD/YYYY or DD/MM/YYYY"},
        {"Date,Close\n2024-01-02 16:00,1\n2024-01-03 25:00,1\n", SeriesLineFault::badDate, 3,
         "\"2024-01-03 25:00\" is not a date"},
        {"Date,Close\n2024-01-02,1\n# a note\n", SeriesLineFault::badDate, 3, "\"# a note\" is not a date"},
        {"", SeriesLineFault::noHeader, 1, "empty: no header line"},
        {"Date,Close\n2024-01-02,\x1b[2J\n", SeriesLineFault::badValue, 2, "line 2: \"?[2J\" is not a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The series stays at 3, the default of the accepted files, so only the slash order varies
        // between rows.
        const SeriesParse parse = parseSeriesLines(c.text, {3, c.order});
        // These are EXPECTs, unlike the checks on accepted files: nothing below indexes the
        // result, so one wrong row doesn't hide the others.
        EXPECT_EQ(parse.fault.kind, c.kind);
        EXPECT_EQ(parse.fault.line, c.line);
        EXPECT_NE(describeSeriesFault(parse.fault).find(c.message), std::string::npos) << describeSeriesFault(parse.fault);
        EXPECT_TRUE(parse.observations.empty());
    }
}

} // namespace
