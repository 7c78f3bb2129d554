#include "market/table_lock.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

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

TEST(TableLock, AFolderThatCannotBeOpenedRunsUnlocked)
{
    TableLock lock;
    EXPECT_EQ(takeTableLock(lock, "/nonexistent-folder/pbond.dat").outcome, LockOutcome::unavailable);
    EXPECT_EQ(lock.descriptor, -1);
}

} // namespace
