#pragma once
// One writer at a time: a full-screen pbond holds a lock on its table's
// folder for as long as it runs, and so does a subcommand that writes the
// table; a second one is told who holds it and touches nothing. The lock is
// the kernel's advisory flock(2) on the folder itself: nothing is left in
// the folder, and the kernel lets go of it however the holder ends, SIGKILL
// included.

#include <string>

#include "common/text_line.h"

// Held from takeTableLock to releaseTableLock or the end of its life.
struct TableLock {
    int descriptor = -1;

    TableLock() = default;
    TableLock(const TableLock&) = delete;
    TableLock& operator=(const TableLock&) = delete;
    ~TableLock();
};

enum class LockOutcome {
    taken,
    heldByOther, // `holder` is its process number, 0 where the system does not say
    unavailable, // the folder cannot be locked (cannot be opened, a file system without locks): run unlocked
};

struct LockResult {
    LockOutcome outcome = LockOutcome::unavailable;
    long holder = 0;
};

// The folder that holds a file: "." for a bare name, "/" for one at the top.
std::string folderOf(const std::string& path);

// Takes the lock of the folder that holds `tablePath` (the current one for a
// bare name), without waiting.
LockResult takeTableLock(TableLock& lock, const char* tablePath);
void releaseTableLock(TableLock& lock);

// "pbond.dat is in use by another pbond (process 1234)": for `tablePath`.
TextLine tableInUseMessage(const char* tablePath, long holder);

// Takes the lock as takeTableLock does; where another pbond holds it, the
// message that says so, else an empty text (taken, or nothing to lock with).
TextLine lockRefusal(TableLock& lock, const char* tablePath);
