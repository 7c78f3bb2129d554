// A backtest's outputs never go over the table, nor over each other: a
// target that is the folder's pbond.dat (by any name, through a link too), a
// file that holds a table, or the same file named twice is refused before
// anything is read or written.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include <string>
#include <vector>

#include "market/market_test_support.h"
#include "series/series_file.h"
#include "series/series_files.h"
#include "support/command_run.h"

namespace {

// Writes one CSV per series, numbered from 1, so slot 0 of seriesNames is skipped. A value depends
// on the series and the month but not on the day: in March series 1 holds 3.5, series 2 23.5,
// series 3 303.5 and series 4 43.5.
void writeSeriesFolder(const ScratchDirectory& dir, const std::string& folder)
{
    std::filesystem::create_directory(dir.file(folder));
    for (int s = 1; s <= seriesCount; ++s) {
        dir.write(folder + "/" + seriesNames[static_cast<std::size_t>(s)].ownName + ".csv",
                  seriesFileText(
                      {2024, 1, 1}, {2024, 6, 15},
                      [s](CivilDate d) { return std::to_string((s == 1 ? 0 : s == 2 || s == 4 ? s * 10 : s * 100) + d.month) + ".5"; }, s == 3));
    }
}

TEST(OutputTargets, NeverTheTableNorEachOther)
{
    struct Case {
        const char* what;
        std::vector<std::string> outputs; // option, path, ...
        // Compared as a prefix, so a case may stop before the end of the message.
        const char* refusal;              // the start of the message after "pbond: "
    };
    // The paths are relative to the scratch directory. Those through s/.. resolve because the
    // series folder s exists there.
    const Case cases[] = {
        {"the document over the table", {"--document", "pbond.dat"}, "--document pbond.dat: that is the table pbond.dat"},
        {"the picture over the table", {"--svg", "pbond.dat"}, "--svg pbond.dat: that is the table pbond.dat"},
        {"the table by another name", {"--svg", "./s/../pbond.dat"}, "--svg ./s/../pbond.dat: that is the table"},
        {"the table through a link", {"--document", "table-link"}, "--document table-link: that is the table"},
        {"the table through a hard link", {"--document", "hard.dat"}, "--document hard.dat: that is the table"},
        {"another table", {"--document", "other.dat"}, "--document other.dat: that file holds a pbond table"},
        {"one new file twice", {"--document", "x.txt", "--svg", "x.txt"}, "--svg x.txt: the same file as --document"},
        {"one new file by two names", {"--document", "x.txt", "--svg", "s/../x.txt"}, "--svg s/../x.txt: the same"},
        {"one file through a link", {"--document", "doc.txt", "--svg", "doc-link"}, "--svg doc-link: the same file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new directory for each case, so a file left by one case cannot change the next.
        InScratchDirectory here;
        writeSeriesFolder(here.dir, "s");
        const std::string table = marketFileImage(sampleTable());
        here.dir.write("pbond.dat", table);
        // The same bytes as pbond.dat but a file of its own, so comparing file identity cannot
        // catch it; its content has to be looked at.
        here.dir.write("other.dat", table);
        here.dir.write("doc.txt", "old document");
        ASSERT_EQ(symlink("pbond.dat", "table-link"), 0);
        // A hard link has no target to resolve: it shares the inode with pbond.dat, which must
        // already exist here.
        ASSERT_EQ(link("pbond.dat", "hard.dat"), 0);
        ASSERT_EQ(symlink("doc.txt", "doc-link"), 0);

        // The same arguments succeed in the last run below, so a refusal here comes from the
        // output options.
        std::vector<std::string> words{"backtest", "--series", "s", "--from", "2024-03", "--to", "2024-06"};
        words.insert(words.end(), c.outputs.begin(), c.outputs.end());
        const CommandOutcome done = runCommand(words);
        EXPECT_EQ(done.status, 1) << done.err;
        // With position 0, rfind can match at the start and nowhere else, which makes this a
        // starts-with test.
        EXPECT_EQ(done.err.rfind(std::string("pbond: ") + c.refusal, 0), 0u) << done.err;
        EXPECT_EQ(here.dir.read("pbond.dat"), table);
        EXPECT_EQ(here.dir.read("other.dat"), table);
        EXPECT_EQ(here.dir.read("doc.txt"), "old document");
        // Where x.txt is named twice, the first option must not have created it before the second
        // is refused.
        EXPECT_FALSE(std::filesystem::exists(here.dir.file("x.txt")));
    }

    // Two files of their own are written, the table untouched.
    InScratchDirectory here;
    writeSeriesFolder(here.dir, "s");
    here.dir.write("pbond.dat", marketFileImage(sampleTable()));
    const CommandOutcome both = runCommand({"backtest", "--series", "s", "--from", "2024-03", "--to", "2024-06",
                                            "--document", "d.txt", "--svg", "p.svg"});
    EXPECT_EQ(both.status, 0) << both.err;
    // The first ten characters are a date: a run from 2024-03 gives a document that opens with 1
    // April.
    EXPECT_EQ(here.dir.read("d.txt").substr(0, 10), "2024-04-01");
    EXPECT_EQ(here.dir.read("p.svg").substr(0, 5), "<?xml");
    EXPECT_EQ(here.dir.read("pbond.dat"), marketFileImage(sampleTable()));
}

} // namespace
