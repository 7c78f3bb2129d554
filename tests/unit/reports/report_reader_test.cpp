#include "reports/report_reader.h"

#include <gtest/gtest.h>

#include "reports/report_files.h"
#include "support/program_fixture.h"

namespace {

class ReportReader : public ReportDirectory {
protected:
    // Opens a file of these bytes as holt1.txt.
    void open(const std::string& bytes)
    {
        writeFile("holt1.txt", bytes);
        openReportFile(s.p().files, s.p().reports, "holt1.txt");
        ASSERT_EQ(s.p().errorStatus, 0);
    }
    bool find(const char* keyword) { return findReportLine(s.p().files, s.p().reports, keyword); }
    std::string line() const { return std::string(s.program->reports.reportLine.view()); }

    ScriptedProgram s;
};

TEST_F(ReportReader, KeepsTheFirstEightyCharactersWithTheLineEndWhenItFits)
{
    struct Case {
        std::size_t length;
        const char* end;
        std::string kept; // the line end as it stands in reportLine
    };
    const Case cases[] = {
        {78, "\r\n", "\r\n"}, {79, "\r\n", "\r"}, {80, "\r\n", ""}, {79, "\n", "\n"}, {85, "\r\n", ""},
    };
    for (const auto& c : cases) {
        ScriptedProgram fresh;
        const std::string text = "Tokyo" + std::string(c.length - 5, 'x');
        writeFile("holt1.txt", text + c.end + "next Tokyo\n");
        openReportFile(fresh.p().files, fresh.p().reports, "holt1.txt");
        ASSERT_TRUE(findReportLine(fresh.p().files, fresh.p().reports, "Tokyo")) << c.length;
        EXPECT_EQ(fresh.p().reports.reportLine, (text + c.kept).substr(0, 80)) << c.length;
        // The cut line still ends at its own line feed.
        ASSERT_TRUE(findReportLine(fresh.p().files, fresh.p().reports, "Tokyo")) << c.length;
        EXPECT_EQ(fresh.p().reports.reportLine, "next Tokyo\n") << c.length;
        closeReportFile(fresh.p().files);
    }
}

TEST_F(ReportReader, KeywordBeyondColumnEightyIsNotSeen)
{
    open(std::string(76, ' ') + "Tokyo\r\n" + "Tokyo here\r\n");
    ASSERT_TRUE(find("Tokyo"));
    EXPECT_EQ(line(), "Tokyo here\r\n");
}

TEST_F(ReportReader, ZeroBytesAreDroppedAndByte26IsOrdinary)
{
    open(std::string("To\0kyo\x1a end\n", 12));
    ASSERT_TRUE(find("Tokyo"));
    EXPECT_EQ(line(), "Tokyo\x1a end\n");
}

TEST_F(ReportReader, SearchesOnlyBelowThePreviousMatch)
{
    open("Toronto\nTokyo and Toronto\nlast Toronto\n");
    ASSERT_TRUE(find("Tokyo"));
    // The same line is not searched again for the next keyword.
    ASSERT_TRUE(find("Toronto"));
    EXPECT_EQ(line(), "last Toronto\n");
    EXPECT_FALSE(find("Toronto"));
    EXPECT_EQ(s.p().errorStatus, 99);
}

TEST_F(ReportReader, MatchesInsideWordsCaseSensitively)
{
    open("TOKYO\nNikkei(Tokyo)\n");
    ASSERT_TRUE(find("Tokyo"));
    EXPECT_EQ(line(), "Nikkei(Tokyo)\n");
}

TEST_F(ReportReader, LastLineWithoutLineFeedIsNeverSearched)
{
    open("first\nTokyo");
    EXPECT_FALSE(find("Tokyo"));
    EXPECT_EQ(s.p().errorStatus, 99);
}

TEST_F(ReportReader, MissingFileFailsAtTheFirstRead)
{
    openReportFile(s.p().files, s.p().reports, "holt2.txt");
    EXPECT_EQ(s.p().reports.reportFileName, "holt2.txt");
    EXPECT_FALSE(find("Tokyo"));
    EXPECT_EQ(s.p().errorStatus, 98);
}

} // namespace
