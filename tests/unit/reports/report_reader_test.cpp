/*
 * Writes report files into a scratch directory and checks which line findReportLine stops at, what
 * reportLine keeps of it and which errorStatus a failed search leaves. A file is opened once, and
 * each search goes on from where the previous one stopped. That position and the status belong to
 * the program, so the tests that loop over several files build a new ScriptedProgram for each. One
 * test compares the reader with a simple model, byte by byte, over random files that cross its
 * buffer edges.
 */
#include "reports/report_reader.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "reports/report_files.h"
#include "support/program_fixture.h"

#include <unistd.h>

namespace {

// The base class is constructed before `s` and destroyed after it, so the working directory is in
// place for the program's whole life.
class ReportReader : public ReportDirectory {
protected:
    // Opens a file of these bytes as holt1.txt.
    void open(const std::string& bytes)
    {
        writeFile("holt1.txt", bytes);
        openReportFile(s.p().files, s.p().reports, "holt1.txt");
        // A fatal failure here leaves only this helper; the test that called it runs on.
        ASSERT_EQ(s.p().errorStatus, 0);
    }
    bool find(const char* keyword) { return findReportLine(s.p().files, s.p().reports, keyword); }
    // Gives a copy, which stays as it is when the next search replaces reportLine.
    std::string line() const { return std::string(s.program->reports.reportLine.view()); }

    ScriptedProgram s;
};

// The line end counts towards the 80 characters: after 78 characters "\r\n" just fits, after 79
// only the "\r" does, and after 80 neither.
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
        // "Tokyo" is five of the characters, so a length below 5 would wrap around in this
        // unsigned subtraction.
        const std::string text = "Tokyo" + std::string(c.length - 5, 'x');
        writeFile("holt1.txt", text + c.end + "next Tokyo\n");
        openReportFile(fresh.p().files, fresh.p().reports, "holt1.txt");
        ASSERT_TRUE(findReportLine(fresh.p().files, fresh.p().reports, "Tokyo")) << c.length;
        // Only the row of 85 is shortened by substr; in the others the text and the kept line end
        // come to 80 at most.
        EXPECT_EQ(fresh.p().reports.reportLine, (text + c.kept).substr(0, 80)) << c.length;
        // The cut line still ends at its own line feed.
        ASSERT_TRUE(findReportLine(fresh.p().files, fresh.p().reports, "Tokyo")) << c.length;
        EXPECT_EQ(fresh.p().reports.reportLine, "next Tokyo\n") << c.length;
        closeReportFile(fresh.p().files);
    }
}

TEST_F(ReportReader, KeywordBeyondColumnEightyIsNotSeen)
{
    // The 76 blanks put "Tokyo" in columns 77 to 81, so the kept part ends in "Toky" and the
    // search passes on to the second line.
    open(std::string(76, ' ') + "Tokyo\r\n" + "Tokyo here\r\n");
    ASSERT_TRUE(find("Tokyo"));
    EXPECT_EQ(line(), "Tokyo here\r\n");
}

TEST_F(ReportReader, ZeroBytesAreDroppedAndByte26IsOrdinary)
{
    // The length is given because the literal holds a zero byte, at which a plain C string would
    // end. With that byte dropped, "To" and "kyo" join into the keyword. Byte 26, the end-of-file
    // mark of DOS text files, does not stop the reading.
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
    // The last match was on the final line, so this search runs to the end of the file and leaves
    // 99. Keywords therefore have to be asked for in the order of their lines.
    EXPECT_FALSE(find("Toronto"));
    EXPECT_EQ(s.p().errorStatus, 99);
}

TEST_F(ReportReader, MatchesInsideWordsCaseSensitively)
{
    open("TOKYO\nNikkei(Tokyo)\n");
    ASSERT_TRUE(find("Tokyo"));
    EXPECT_EQ(line(), "Nikkei(Tokyo)\n");
}

// A line is compared only once its line feed has been read, so the "Tokyo" at the end counts as
// not found.
TEST_F(ReportReader, LastLineWithoutLineFeedIsNeverSearched)
{
    open("first\nTokyo");
    EXPECT_FALSE(find("Tokyo"));
    EXPECT_EQ(s.p().errorStatus, 99);
}

// Status 98 stands for a file that could not be read, as opposed to 99 for one read to its end
// without a match. The file name is kept even though no such file exists.
TEST_F(ReportReader, MissingFileFailsAtTheFirstRead)
{
    openReportFile(s.p().files, s.p().reports, "holt2.txt");
    EXPECT_EQ(s.p().reports.reportFileName, "holt2.txt");
    EXPECT_FALSE(find("Tokyo"));
    EXPECT_EQ(s.p().errorStatus, 98);
}

// The reader as it was, a byte at a time: the line's first 80 bytes that are
// not zero, ended by its line feed. The buffered reader must find the same
// line for every search.
struct ByteReader {
    std::string bytes;
    // Kept between calls, so each search starts below the line of the previous match.
    std::size_t at = 0;

    bool find(const std::string& keyword, std::string& line)
    {
        line.clear();
        while (at < bytes.size()) {
            const char c = bytes[at++];
            // Only the storing is limited to 80. The test for the line feed stands outside this
            // condition, since a long line must still end at a line feed that is not kept.
            if (c != '\0' && line.size() < 80) {
                line += c;
            }
            if (c == '\n') {
                if (line.find(keyword) != std::string::npos) {
                    return true;
                }
                line.clear();
            }
        }
        // `line` may now hold the start of an unfinished last line, which is not a match.
        return false;
    }
};

TEST_F(ReportReader, FindsWhatTheByteReaderFindsAcrossBufferEdges)
{
    const std::vector<std::string> keywords = {"Poors 500",    "Tokyo", "Toronto",      "Canadian Dollar",
                                               "Japanese Yen", "Prime", "3 Month Bill", "30 Year"};
    const std::vector<std::string> words = {"Poors 500",
                                            "Tokyo",
                                            "Tok",
                                            "yo",
                                            "Toronto",
                                            "Prime",
                                            "30 Year",
                                            "Report for",
                                            "x",
                                            "  ",
                                            "\r\n",
                                            "\n",
                                            std::string(1, '\0'),
                                            "\r"};
    // The fixed seed gives the same files on every run, so a failing round can be repeated.
    std::mt19937 random(23);
    for (int round = 0; round < 60; ++round) {
        // Files around one, two and three buffers long, of short and long
        // lines, zero bytes and words split by them, and keywords at the edges.
        std::string bytes;
        const std::size_t length = (round % 3 + 1) * 65536 + random() % 200;
        // With 3, about every third word is followed by a line feed; with 40, many lines grow past
        // the 80 characters kept.
        const std::size_t lineBias = round % 2 == 0 ? 3 : 40;
        while (bytes.size() < length) {
            bytes += words[random() % words.size()];
            if (random() % lineBias == 0) {
                bytes += "\n";
            }
        }
        for (std::size_t edge = 65536; edge < bytes.size(); edge += 65536) {
            const std::string& keyword = keywords[random() % keywords.size()];
            // The keyword starts at the edge or up to its length less one before it. "Tokyo" moved
            // back by 3 has "Tok" in one buffer and "yo" in the next.
            bytes.replace(edge - random() % keyword.size(), keyword.size(), keyword);
        }
        ScriptedProgram fresh;
        writeFile("holt1.txt", bytes);
        openReportFile(fresh.p().files, fresh.p().reports, "holt1.txt");
        ByteReader expected{bytes};
        // The keywords are asked for in turn until a search fails. Each match uses up at least one
        // line, so the loop ends.
        for (std::size_t k = 0;; k = (k + 1) % keywords.size()) {
            std::string line;
            const bool found = expected.find(keywords[k], line);
            ASSERT_EQ(findReportLine(fresh.p().files, fresh.p().reports, keywords[k].c_str()), found)
                << "round " << round << ", " << keywords[k];
            if (!found) {
                EXPECT_EQ(fresh.p().errorStatus, 99);
                break;
            }
            ASSERT_EQ(std::string(fresh.p().reports.reportLine.view()), line) << "round " << round;
        }
        closeReportFile(fresh.p().files);
    }
}

// The first line that holds the noted keyword is kept on the way, also when
// it is the line the search stops at, and only the first.
TEST_F(ReportReader, NotesTheFirstLineOfASecondKeywordOnTheWay)
{
    struct Case {
        std::string bytes;
        bool found;
        // Empty when no line is to be noted.
        const char* noted;
    };
    // In the third row the search stops at the first line and never reaches the other keyword. In
    // the last one the 76 blanks push that keyword past column 80.
    const Case cases[] = {
        {"Report for May 2, 1995\nReport for June\nTokyo\n", true, "Report for May 2, 1995\n"},
        {"Tokyo Report for May\n", true, "Tokyo Report for May\n"},
        {"Tokyo\nReport for May\n", true, ""},
        {std::string(76, ' ') + "Report for\nTokyo\n", true, ""},
    };
    for (const Case& c : cases) {
        ScriptedProgram fresh;
        writeFile("holt1.txt", c.bytes);
        // Has to be set before the search, since the line is noted while the search passes it.
        fresh.p().reports.notedKeyword = "Report for";
        openReportFile(fresh.p().files, fresh.p().reports, "holt1.txt");
        EXPECT_EQ(findReportLine(fresh.p().files, fresh.p().reports, "Tokyo"), c.found);
        EXPECT_EQ(fresh.p().reports.notedLine, c.noted);
        EXPECT_EQ(fresh.p().reports.lineNoted, *c.noted != '\0');
        closeReportFile(fresh.p().files);
    }
}

TEST_F(ReportReader, FileLargerThanAReportIsRefusedByItsSize)
{
    writeFile("holt1.txt", exampleReport());
    // truncate lengthens the file with zero bytes, so the report's own lines stay in place and
    // only the size can cause the refusal.
    ASSERT_EQ(truncate("holt1.txt", static_cast<off_t>(reportFileLimit + 1)), 0);
    openReportFile(s.p().files, s.p().reports, "holt1.txt");
    EXPECT_FALSE(find("Poors 500"));
    EXPECT_TRUE(s.p().reports.tooLarge);
    EXPECT_EQ(s.p().reports.fileBytes, reportFileLimit + 1);
    // Shows that the refusal came before any of the contents were read.
    EXPECT_EQ(s.p().reports.bytesRead, 0u);
    closeReportFile(s.p().files);

    // At the bound it is read.
    ASSERT_EQ(truncate("holt1.txt", static_cast<off_t>(reportFileLimit)), 0);
    // The same program is used again, so this also checks that tooLarge does not stay set from the
    // refused file.
    openReportFile(s.p().files, s.p().reports, "holt1.txt");
    EXPECT_TRUE(find("30 Year"));
    EXPECT_FALSE(s.p().reports.tooLarge);
    closeReportFile(s.p().files);
}

} // namespace
