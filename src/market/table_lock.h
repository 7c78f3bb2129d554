#pragma once
// One writer at a time: a full-screen pbond holds a lock on its table's
// folder for as long as it runs, and so does a subcommand that writes the
// table; a second one is told who holds it and touches nothing. The lock is
// the kernel's advisory flock(2) on the folder of the file the table's name
// leads to (through links, so two folders whose pbond.dat links one file
// share one lock): nothing is left in the folder, and the kernel lets go of
// it however the holder ends, SIGKILL included. Where the folder cannot be
// locked, the program and the writing commands refuse unless told to go on
// without the lock (--no-lock).

#include <string>

#include "files/path_parts.h"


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
    unavailable, // the folder cannot be locked (not readable, no locks there): `error` says why
};

struct LockResult {
    LockOutcome outcome = LockOutcome::unavailable;
    long holder = 0;
    int error = 0; // unavailable: the system's error
};


// Takes the lock of the folder that holds the file `tablePath` leads to (the
// folder of the name itself where there is no file yet), without waiting.
LockResult takeTableLock(TableLock& lock, const char* tablePath);
void releaseTableLock(TableLock& lock);

// "pbond.dat is in use by another pbond (process 1234)": for `tablePath`.
std::string tableInUseMessage(const char* tablePath, long holder);

// Takes the lock as takeTableLock does; where another pbond holds it, or
// where the folder cannot be locked and `unlockedAllowed` is false, the
// message that says so, else an empty text.
std::string lockRefusal(TableLock& lock, const char* tablePath, bool unlockedAllowed);
