// Every step of both ways a save goes (a temporary file renamed over the
// target, or a write in place through a link), with the system failing at
// that step: the file then holds its old bytes and length, or the new ones,
// or, where a write in place could not be undone, the outcome says what it
// holds; a save whose bytes landed is never said to be not saved; and no
// temporary file is left behind. For the table and for an output file.

#include <gtest/gtest.h>
#include <unistd.h>

#include <set>
#include <string>
#include <vector>

#include "market/table_store.h"
#include "market/market_test_support.h"
#include "robustness/system_faults.h"
#include "series/output_file.h"
#include "shell/main_menu.h"
#include "support/command_run.h"
#include "support/program_fixture.h"

namespace {

enum class Target { table, longerOutput, shorterOutput };
enum class Way { rename, inPlace };

struct Case {
    const char* what;
    Target target;
    Way way;
    std::vector<SystemFault> faults;
    ReplaceResult expected;
};

std::string oldBytes(Target t)
{
    return t == Target::table ? std::string(198, 'o') : std::string(t == Target::longerOutput ? 10000 : 30, 'o');
}

std::string newBytes(Target t)
{
    return t == Target::table ? marketFileImage(sampleTable()) : std::string(t == Target::longerOutput ? 3000 : 5000, 'n');
}

TEST(SaveSteps, AFaultAtEveryStepLeavesTheOldOrTheNewAndSaysWhich)
{
    using enum SystemCall;
    // Every save first opens and closes the target's folder to list it for
    // leftover temporary files: the save's own open and close are the second.
    const Case cases[] = {
        {"the temporary's create", Target::table, Way::rename, {{open, 2, EACCES}}, ReplaceResult::unchanged},
        {"the first write", Target::table, Way::rename, {{pwrite, 1, ENOSPC}}, ReplaceResult::unchanged},
        {"a write cut short", Target::longerOutput, Way::rename, {{pwrite, 1, 0, 1000}, {pwrite, 2, ENOSPC}},
         ReplaceResult::unchanged},
        {"the flush", Target::table, Way::rename, {{fsync, 1, EIO}}, ReplaceResult::unchanged},
        {"the close", Target::table, Way::rename, {{close, 2, EIO}}, ReplaceResult::unchanged},
        {"the rename", Target::table, Way::rename, {{rename, 1, EXDEV}}, ReplaceResult::unchanged},
        {"the folder's flush", Target::table, Way::rename, {{fsync, 2, EIO}}, ReplaceResult::notDurable},
        {"the folder's flush, an output", Target::longerOutput, Way::rename, {{fsync, 2, EIO}},
         ReplaceResult::notDurable},

        {"the target's open", Target::table, Way::inPlace, {{open, 2, EROFS}}, ReplaceResult::unchanged},
        {"a write cut short over a shorter file", Target::shorterOutput, Way::inPlace,
         {{pwrite, 1, 0, 100}, {pwrite, 2, ENOSPC}}, ReplaceResult::unchanged},
        {"a write cut short over a longer file", Target::longerOutput, Way::inPlace,
         {{pwrite, 1, 0, 1000}, {pwrite, 2, ENOSPC}}, ReplaceResult::unchanged},
        {"the cut to the new length", Target::longerOutput, Way::inPlace, {{ftruncate, 1, EIO}},
         ReplaceResult::unchanged},
        {"no cut where the length is right", Target::table, Way::inPlace, {{ftruncate, 1, EIO}},
         ReplaceResult::replaced},
        {"the flush in place", Target::table, Way::inPlace, {{fsync, 1, EIO}}, ReplaceResult::notDurable},
        {"the close in place", Target::longerOutput, Way::inPlace, {{close, 2, EIO}}, ReplaceResult::notDurable},
        {"a write cut short, the old bytes unreadable", Target::longerOutput, Way::inPlace,
         {{pread, 1, EIO}, {pwrite, 1, 0, 1000}, {pwrite, 2, ENOSPC}}, ReplaceResult::damaged},
        {"a write cut short, the undo failing", Target::longerOutput, Way::inPlace,
         {{pwrite, 1, 0, 1000}, {pwrite, 2, ENOSPC}, {pwrite, 3, EIO}}, ReplaceResult::damaged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDirectory dir;
        const std::string old = oldBytes(c.target);
        const std::string fresh = newBytes(c.target);
        dir.write("file", old);
        std::string path = dir.file("file");
        if (c.way == Way::inPlace) {
            ASSERT_EQ(symlink("file", dir.file("link").c_str()), 0);
            path = dir.file("link");
        }
        std::uint8_t status = 0;
        FileChannel files;
        files.errorStatus = &status;
        bool landed = false;
        std::string why;
        {
            const ArmedFaults faults(c.faults);
            if (c.target == Target::table) {
                landed = saveMarketTable(files, sampleTable(), path.c_str());
                why = std::string(saveFailureReason(files).view());
            } else {
                why = writeOutputFile(files, path, fresh);
                landed = why.empty();
            }
        }
        EXPECT_EQ(files.lastSave.result, c.expected) << why;
        EXPECT_EQ(landed, c.expected == ReplaceResult::replaced || c.expected == ReplaceResult::notDurable);
        const std::string now = dir.read("file");
        switch (c.expected) {
        case ReplaceResult::replaced:
            EXPECT_EQ(now, fresh);
            break;
        case ReplaceResult::notDurable:
            EXPECT_EQ(now, fresh);
            EXPECT_EQ(saveFailureText(files), "input/output error");
            break;
        case ReplaceResult::unchanged:
            EXPECT_EQ(now.size(), old.size());
            EXPECT_EQ(now, old);
            EXPECT_FALSE(why.empty());
            break;
        case ReplaceResult::damaged:
            EXPECT_NE(now, old);
            EXPECT_NE(why.find("the file now holds " + std::to_string(now.size()) + " bytes, partly new"),
                      std::string::npos)
                << why;
            break;
        }
        const std::set<std::string> names = dir.names();
        EXPECT_EQ(names.size(), c.way == Way::inPlace ? 2u : 1u) << "a temporary file was left";
    }
}

// A save whose bytes are in the file but whose last flush failed says so,
// and not that it failed: the editor on its message row, the edits counted
// as saved; the command line in a note, with status 0.
TEST(SaveSteps, ALateFlushFailureSaysSavedButMayNotBeOnDisk)
{
    {
        InScratchDirectory here;
        here.dir.write("pbond.dat", std::string(198, '\0'));
        ScriptedProgram run;
        run.keys.type("2d15\r\x1b \x1b");
        {
            const ArmedFaults faults{{SystemCall::fsync, 2, EIO}};
            startUp(run.p());
        }
        EXPECT_TRUE(run.anyScreenShows("pbond.dat saved but may not be on disk yet: input/output error - press a key"));
        EXPECT_FALSE(run.p().editor.unsavedChanges);
        EXPECT_EQ(here.dir.read("pbond.dat").substr(0, 2), std::string("\x0f\0", 2));
    }
    InScratchDirectory here;
    here.dir.write("t.dat", marketFileImage(sampleTable()));
    const std::string csv = runCommand({"table", "--csv", "--table", "t.dat"}).out;
    here.dir.write("t.csv", csv);
    here.dir.write("t.dat", std::string(198, '\0'));
    CommandOutcome done;
    {
        const ArmedFaults faults{{SystemCall::fsync, 2, EIO}};
        done = runCommand({"table", "--load-csv", "t.csv", "--table", "t.dat"});
    }
    EXPECT_EQ(done.status, 0) << done.err;
    EXPECT_EQ(done.err, "pbond: t.dat saved but may not be on disk yet: input/output error\n");
    ASSERT_EQ(runCommand({"table", "--load-csv", "t.csv", "--table", "u.dat"}).status, 0);
    EXPECT_EQ(here.dir.read("t.dat"), here.dir.read("u.dat"));
}

} // namespace
