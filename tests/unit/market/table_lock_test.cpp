#include "market/table_lock.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <sys/stat.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "robustness/system_faults.h"
#include "market/market_test_support.h"
#include "support/command_run.h"
#include "support/scratch_directory.h"

namespace {

// A second process that takes the lock of `table`'s folder, says so through
// a pipe, and holds it until it is killed.
pid_t holdInAnotherProcess(const std::string& table)
{
    int ready[2];
    if (pipe(ready) != 0) {
        return -1;
    }
    const pid_t child = fork();
    if (child == 0) {
        close(ready[0]);
        TableLock lock;
        const char taken = takeTableLock(lock, table.c_str()).outcome == LockOutcome::taken ? 'y' : 'n';
        (void)!write(ready[1], &taken, 1);
        for (;;) {
            pause();
        }
    }
    close(ready[1]);
    char taken = 0;
    const bool said = read(ready[0], &taken, 1) == 1 && taken == 'y';
    close(ready[0]);
    return said ? child : -1;
}

TEST(TableLock, ASecondProcessIsToldWhoHoldsItUntilTheHolderIsKilled)
{
    ScratchDirectory dir;
    const std::string table = dir.file("pbond.dat");
    const pid_t holder = holdInAnotherProcess(table);
    ASSERT_GT(holder, 0);

    TableLock lock;
    const LockResult refused = takeTableLock(lock, table.c_str());
    EXPECT_EQ(refused.outcome, LockOutcome::heldByOther);
    EXPECT_EQ(refused.holder, holder);
    EXPECT_EQ(tableInUseMessage("pbond.dat", refused.holder),
              "pbond.dat is in use by another pbond (process " + std::to_string(holder) + ")");
    // Another table in another folder is not held.
    ScratchDirectory other;
    TableLock elsewhere;
    EXPECT_EQ(takeTableLock(elsewhere, other.file("pbond.dat").c_str()).outcome, LockOutcome::taken);

    // Killed while it holds the lock: the kernel lets go, nothing is left.
    kill(holder, SIGKILL);
    int status = 0;
    waitpid(holder, &status, 0);
    EXPECT_EQ(takeTableLock(lock, table.c_str()).outcome, LockOutcome::taken);
    EXPECT_TRUE(dir.names().empty());

    // Released, it can be taken again, here or by another process.
    releaseTableLock(lock);
    const pid_t next = holdInAnotherProcess(table);
    EXPECT_GT(next, 0);
    kill(next, SIGKILL);
    waitpid(next, &status, 0);
}

TEST(TableLock, AFolderThatIsNotThereHasNothingToGuard)
{
    TableLock lock;
    EXPECT_EQ(takeTableLock(lock, "/nonexistent-folder/pbond.dat").outcome, LockOutcome::unavailable);
    EXPECT_EQ(lock.descriptor, -1);
    EXPECT_EQ(lockRefusal(lock, "/nonexistent-folder/pbond.dat", false), "");
}

// The lock is the file's, whatever name leads to it: two folders whose
// pbond.dat links one file share it, and a link to a table in another folder
// takes that folder's lock.
TEST(TableLock, FollowsTheTableToTheFileItNames)
{
    ScratchDirectory shared;
    ScratchDirectory a;
    ScratchDirectory b;
    shared.write("pbond.dat", std::string(198, '\0'));
    ASSERT_EQ(symlink(shared.file("pbond.dat").c_str(), a.file("pbond.dat").c_str()), 0);
    ASSERT_EQ(symlink(shared.file("pbond.dat").c_str(), b.file("pbond.dat").c_str()), 0);
    const pid_t holder = holdInAnotherProcess(a.file("pbond.dat"));
    ASSERT_GT(holder, 0);
    for (const std::string& name : {b.file("pbond.dat"), shared.file("pbond.dat")}) {
        TableLock lock;
        const LockResult refused = takeTableLock(lock, name.c_str());
        EXPECT_EQ(refused.outcome, LockOutcome::heldByOther) << name;
        EXPECT_EQ(refused.holder, holder) << name;
    }
    kill(holder, SIGKILL);
    waitpid(holder, nullptr, 0);
}

// Where the folder cannot be locked (one this user may write but not read,
// a file system that says no locks are left), the program and the writing
// commands are told, unless --no-lock lets them go on without it.
TEST(TableLock, AFolderThatCannotBeLockedIsSaidUnlessGoingOnUnlocked)
{
    ScratchDirectory dir;
    const std::string table = dir.file("pbond.dat");
    {
        const ArmedFaults noLocks{{SystemCall::flock, 1, ENOLCK}};
        TableLock lock;
        EXPECT_EQ(lockRefusal(lock, table.c_str(), false),
                  table + " cannot be locked against another pbond: no locks available (--no-lock goes on without "
                          "the lock)");
    }
    {
        const ArmedFaults noLocks{{SystemCall::flock, 1, ENOLCK}};
        TableLock lock;
        EXPECT_EQ(lockRefusal(lock, table.c_str(), true), "");
    }
    if (geteuid() == 0) {
        // Root reads any folder: the unreadable one is nobody's.
        ASSERT_EQ(chmod(dir.path.c_str(), 0777), 0);
        const pid_t child = fork();
        if (child == 0) {
            const bool became = setgid(65534) == 0 && setuid(65534) == 0;
            const std::string sub = dir.file("writeOnly");
            TableLock lock;
            const bool ok = became && mkdir(sub.c_str(), 0333) == 0 &&
                            lockRefusal(lock, (sub + "/pbond.dat").c_str(), false).find("permission denied") !=
                                std::string::npos &&
                            lockRefusal(lock, (sub + "/pbond.dat").c_str(), true).empty();
            _exit(ok ? 0 : 1);
        }
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
}

// The writing commands refuse without the lock, and touch nothing, unless
// --no-lock is given.
TEST(TableLock, WritingCommandsRefuseUnlockedUnlessTold)
{
    InScratchDirectory here;
    MarketTable table;
    table.asOfDay = 1;
    table.asOfMonth = 5;
    table.asOfYear = 1994;
    here.dir.write("t.dat", marketFileImage(table));
    const std::string csv = runCommand({"table", "--csv", "--table", "t.dat"}).out;
    here.dir.write("t.csv", csv);
    for (const bool told : {false, true}) {
        std::vector<std::string> words{"table", "--load-csv", "t.csv", "--table", "u.dat"};
        if (told) {
            words.emplace_back("--no-lock");
        }
        CommandOutcome done;
        {
            const ArmedFaults noLocks{{SystemCall::flock, 1, ENOLCK}};
            done = runCommand(words);
        }
        EXPECT_EQ(done.status, told ? 0 : 1) << done.err;
        EXPECT_EQ(done.err, told ? "" : "pbond: u.dat cannot be locked against another pbond: no locks available "
                                        "(--no-lock goes on without the lock)\n");
        EXPECT_EQ(here.dir.names().count("u.dat"), told ? 1u : 0u);
    }
}

} // namespace
