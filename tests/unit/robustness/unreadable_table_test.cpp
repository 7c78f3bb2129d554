// A pbond.dat that is there but cannot be read (here: one its owner may
// write but not read, mode 0200) is never written over unasked: the editor
// says so and leaves it unless the table was changed and the user said y;
// pbond import and pbond table --load-csv refuse with the reason. As root,
// for whom no permission bit counts, each run is made by nobody in a child.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "market/market_test_support.h"
#include "shell/main_menu.h"
#include "support/program_fixture.h"

namespace {

constexpr uid_t nobodyUid = 65534;
constexpr gid_t nobodyGid = 65534;

std::string fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct UnreadableTable : ::testing::Test {
    InScratchDirectory here;
    const std::string old = marketFileImage(sampleTable());

    void SetUp() override
    {
        here.dir.write("pbond.dat", old);
        if (geteuid() == 0) {
            ASSERT_EQ(chown("pbond.dat", nobodyUid, nobodyGid), 0);
            ASSERT_EQ(chmod(here.dir.path.c_str(), 0777), 0);
        }
        ASSERT_EQ(chmod("pbond.dat", 0200), 0);
    }
    // The body's text, run by a user who cannot read pbond.dat.
    static std::string asReaderWhoCannot(const std::function<std::string()>& body)
    {
        if (geteuid() != 0) {
            return body();
        }
        int pipeEnds[2];
        if (pipe(pipeEnds) != 0) {
            return "no pipe";
        }
        const pid_t pid = fork();
        if (pid == 0) {
            close(pipeEnds[0]);
            const bool became = setgid(nobodyGid) == 0 && setuid(nobodyUid) == 0;
            const std::string text = became ? body() : "cannot become nobody";
            (void)!write(pipeEnds[1], text.data(), text.size());
            _exit(0);
        }
        close(pipeEnds[1]);
        std::string text;
        char buffer[4096];
        for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) {
            text.append(buffer, static_cast<std::size_t>(n));
        }
        close(pipeEnds[0]);
        waitpid(pid, nullptr, 0);
        return text;
    }
    std::string table() const
    {
        chmod("pbond.dat", 0600);
        const std::string bytes = fileBytes("pbond.dat");
        chmod("pbond.dat", 0200);
        return bytes;
    }
};

// Row `row` of the screen at each key wait, one per line.
std::string rowsAtWaits(const ScriptedProgram& run, int row)
{
    std::string rows;
    for (const std::string& screen : run.keys.screensAtWaits) {
        rows += screen.substr(static_cast<std::size_t>(row) * 81, 80) + "\n";
    }
    return rows;
}

std::string fullRow(const std::string& text)
{
    return std::string(TextLine(text).padTo(TextLine::capacity).view());
}

TEST_F(UnreadableTable, TheEditorSaysSoAndLeavesItUnlessAChangeIsConfirmed)
{
    const std::string notice =
        fullRow("pbond.dat cannot be read: permission denied - kept unless you change the table");
    const std::string question = fullRow("pbond.dat cannot be read: y saves over it, other keys keep it");
    struct Case {
        const char* what;
        const char* keys;
        bool saved;
    };
    const Case cases[] = {
        {"Esc without a change", "2\x1b\x1b", false},
        {"Esc at the row prompt", "21\x1b\x1b", false},
        {"a change, then not y", "2d15\r\x1bn\x1b\x1b", false},
        {"a change, then y", "2d15\r\x1by\x1b", true},
    };
    for (const Case& c : cases) {
        const std::string seen = asReaderWhoCannot([&] {
            ScriptedProgram run;
            run.keys.type(c.keys);
            startUp(run.p());
            return rowsAtWaits(run, 16) + (run.p().editor.unsavedChanges ? "unsaved\n" : "");
        });
        SCOPED_TRACE(c.what);
        EXPECT_NE(seen.find(notice), std::string::npos) << seen;
        const bool changed = std::string(c.keys).find('d') != std::string::npos;
        EXPECT_EQ(seen.find(question) != std::string::npos, changed) << seen;
        EXPECT_EQ(seen.find("unsaved") != std::string::npos, changed && !c.saved) << seen;
        MarketTable expected;
        expected.asOfDay = 15;
        EXPECT_EQ(table(), c.saved ? marketFileImage(expected) : old);
    }
}

// However long the reason, the notice keeps to its row: the command line
// and the column prompt stay on rows 17 and 18. A pbond.dat that is a link
// to itself gives the longest reason a read can have.
TEST(UnreadableTableNotice, KeepsToItsRowWhateverTheReason)
{
    InScratchDirectory here;
    ASSERT_EQ(symlink("pbond.dat", "pbond.dat"), 0);
    ScriptedProgram run;
    run.keys.type("2\x1b\x1b");
    startUp(run.p());
    ASSERT_GE(run.keys.screensAtWaits.size(), 2u);
    const std::string editor = run.keys.screensAtWaits[1];
    const auto row = [&editor](int r) { return editor.substr(static_cast<std::size_t>(r) * 81, 80); };
    EXPECT_EQ(row(16), fullRow("pbond.dat cannot be read: too many symbolic links - kept unless changed"));
    EXPECT_EQ(row(17), fullRow("Enter (d)ay (m)onth (y)ear (r)ight (h)oltfill (l)eftholt"));
    EXPECT_EQ(row(18).substr(0, 26), "Enter Column to change 1-3");
    EXPECT_FALSE(run.p().editor.unsavedChanges);
}

// A pbond.dat that is not 198 bytes (a backtest's document written over it,
// a file cut short) is no table: the editor says so as for one it cannot
// read, and leaves it as it is unless the table was changed and the user
// said y.
TEST(WrongSizeTable, TheEditorSaysSoAndKeepsItUnlessAChangeIsConfirmed)
{
    struct Case {
        std::size_t bytes;
        const char* keys;
        bool saved;
    };
    const Case cases[] = {
        {0, "2\x1b\x1b", false},    {100, "2\x1b\x1b", false}, {197, "2\x1b\x1b", false},
        {199, "2\x1b\x1b", false},  {4926, "2\x1b\x1b", false}, {4926, "2d15\r\x1bn\x1b\x1b", false},
        {4926, "2d15\r\x1by\x1b", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.bytes) + " bytes, keys " + c.keys);
        InScratchDirectory here;
        const std::string old(c.bytes, 'x');
        here.dir.write("pbond.dat", old);
        ScriptedProgram run;
        run.keys.type(c.keys);
        startUp(run.p());
        const std::string notice = "pbond.dat cannot be read: " + std::to_string(c.bytes) + " bytes, not 198";
        EXPECT_NE(rowsAtWaits(run, 16).find(notice), std::string::npos) << rowsAtWaits(run, 16);
        EXPECT_EQ(fileBytes("pbond.dat").size(), c.saved ? 198u : c.bytes);
        if (!c.saved) {
            EXPECT_EQ(fileBytes("pbond.dat"), old);
        }
    }
}

// The command line's own run, as pbond would be called.
int runPbond(std::initializer_list<const char*> words, std::ostream& out, std::ostream& err)
{
    std::vector<const char*> args(words);
    ScreenSettings settings;
    std::istringstream in;
    return runCommandLine(args, settings, in, out, err);
}

// A pbond.dat that is not 198 bytes is no table for the command line either,
// which says so and never cuts it to a table's size.
TEST(WrongSizeTable, TheCommandLineRefusesItAndKeepsIt)
{
    InScratchDirectory here;
    const std::string bytes = marketFileImage(sampleTable()).substr(0, 100);
    here.dir.write("pbond.dat", bytes);
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(runPbond({"import", "--left"}, out, err), 1);
    EXPECT_EQ(err.str(), "pbond: pbond.dat is not a pbond table (100 bytes; a table is 198): not replaced\n");
    EXPECT_EQ(here.dir.read("pbond.dat"), bytes);
}

TEST_F(UnreadableTable, CommandsThatWriteTheTableRefuseWithTheReason)
{
    std::ostringstream csv;
    {
        std::ostringstream err;
        std::ofstream("sample.dat", std::ios::binary) << old;
        runPbond({"table", "--csv", "--table", "sample.dat"}, csv, err);
    }
    std::ofstream("table.csv") << csv.str();
    for (const bool import : {true, false}) {
        const std::string seen = asReaderWhoCannot([&] {
            std::ostringstream out;
            std::ostringstream err;
            const int status = import ? runPbond({"import", "--left"}, out, err)
                                      : runPbond({"table", "--load-csv", "table.csv"}, out, err);
            return std::to_string(status) + " " + err.str();
        });
        EXPECT_EQ(seen.substr(0, 2), "1 ") << seen;
        EXPECT_NE(seen.find("pbond.dat"), std::string::npos) << seen;
        EXPECT_NE(seen.find("permission denied"), std::string::npos) << seen;
        EXPECT_EQ(table(), old) << import;
    }
}

// In a folder the user may write but not read, the lock cannot be taken
// (said, status 1, unless --no-lock) and the leftovers of cut-off saves
// cannot be looked for: a note names the folder.
TEST_F(UnreadableTable, AWriteOnlyFolderIsSaidForTheLockAndTheCleanup)
{
    std::ostringstream csv;
    {
        std::ostringstream err;
        std::ofstream("sample.dat", std::ios::binary) << old;
        runPbond({"table", "--csv", "--table", "sample.dat"}, csv, err);
    }
    std::ofstream("table.csv") << csv.str();
    ASSERT_EQ(mkdir("writeOnly", 0333), 0);
    ASSERT_EQ(chmod("writeOnly", 0333), 0);
    const std::string seen = asReaderWhoCannot([&] {
        std::string text;
        for (const bool told : {false, true}) {
            std::ostringstream out;
            std::ostringstream err;
            const int status = told ? runPbond({"table", "--load-csv", "table.csv", "--table", "writeOnly/t.dat",
                                                "--no-lock"},
                                               out, err)
                                    : runPbond({"table", "--load-csv", "table.csv", "--table", "writeOnly/t.dat"},
                                               out, err);
            text += std::to_string(status) + " " + err.str();
        }
        return text;
    });
    EXPECT_EQ(seen, "1 pbond: writeOnly/t.dat cannot be locked against another pbond: permission denied (--no-lock "
                    "goes on without the lock)\n"
                    "0 pbond: note: writeOnly cannot be listed (permission denied), so temporary files that cut-off "
                    "saves left there are not removed\n");
    chmod("writeOnly", 0700);
    EXPECT_EQ(fileBytes("writeOnly/t.dat").size(), 198u);
}

} // namespace
