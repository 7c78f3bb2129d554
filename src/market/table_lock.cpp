#include "market/table_lock.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "files/system_error.h"

namespace {

// The process that holds a flock(2) on this folder, from the kernel's table
// of locks (/proc/locks): "1: FLOCK  ADVISORY  WRITE 1234 08:01:5678 0 EOF".
// 0 where it cannot tell.
long flockHolder(int descriptor)
{
    struct stat st {};
    if (fstat(descriptor, &st) != 0) {
        return 0;
    }
    std::FILE* locks = std::fopen("/proc/locks", "re");
    if (locks == nullptr) {
        return 0;
    }
    long holder = 0;
    long inodeOnly = 0; // a file system that shows another device number
    char line[256];
    while (holder == 0 && std::fgets(line, sizeof line, locks) != nullptr) {
        char kind[16] = {};
        char mode[16] = {};
        long pid = 0;
        unsigned major = 0;
        unsigned minor = 0;
        unsigned long inode = 0;
        // All six values must be read: the device numbers are hexadecimal, the inode decimal. A
        // row for a waiting process has "->" before its kind, so it fails here and only holders
        // count.
        if (std::sscanf(line, "%*d: %15s %*s %15s %ld %x:%x:%lu", kind, mode, &pid, &major, &minor, &inode) != 6 ||
            std::strcmp(kind, "FLOCK") != 0 || std::strcmp(mode, "WRITE") != 0 || inode != st.st_ino) {
            continue;
        }
        if (major == ::major(st.st_dev) && minor == ::minor(st.st_dev)) {
            holder = pid;
        } else if (inodeOnly == 0) {
            // Only the first row with the right inode but another device is kept, as a fallback; a
            // full match further down still wins.
            inodeOnly = pid;
        }
    }
    std::fclose(locks);
    return holder != 0 ? holder : inodeOnly;
}

} // namespace

LockResult takeTableLock(TableLock& lock, const char* tablePath)
{
    releaseTableLock(lock);
    // The folder of the file the name leads to, so every name of one table
    // takes the one lock.
    std::string folder = folderOf(tablePath);
    if (char* real = ::realpath(tablePath, nullptr); real != nullptr) {
        folder = folderOf(real);
        std::free(real);
    }
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return {LockOutcome::unavailable, 0, errno};
    }
    int result = 0;
    do {
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result == 0) {
        lock.descriptor = fd;
        return {LockOutcome::taken, 0, 0};
    }
    const int error = errno;
    const bool held = error == EWOULDBLOCK;
    const long holder = held ? flockHolder(fd) : 0;
    ::close(fd);
    return {held ? LockOutcome::heldByOther : LockOutcome::unavailable, holder, held ? 0 : error};
}

TableLock::~TableLock()
{
    releaseTableLock(*this);
}

void releaseTableLock(TableLock& lock)
{
    if (lock.descriptor >= 0) {
        ::close(lock.descriptor);
        // The -1 makes a second release do nothing; otherwise the destructor could close a number
        // since given to another file.
        lock.descriptor = -1;
    }
}

std::string tableInUseMessage(const char* tablePath, long holder)
{
    std::string message = std::string(tablePath) + " is in use by another pbond";
    if (holder > 0) {
        message += " (process " + std::to_string(holder) + ")";
    }
    return message;
}

std::string lockRefusal(TableLock& lock, const char* tablePath, bool unlockedAllowed)
{
    const LockResult taken = takeTableLock(lock, tablePath);
    if (taken.outcome == LockOutcome::heldByOther) {
        return tableInUseMessage(tablePath, taken.holder);
    }
    // A folder that is not there holds no table to guard: the read or the
    // save says what is wrong with the path.
    const bool noFolder = taken.error == ENOENT || taken.error == ENOTDIR;
    if (taken.outcome == LockOutcome::unavailable && !unlockedAllowed && !noFolder) {
        return std::string(tablePath) + " cannot be locked against another pbond: " + systemErrorText(taken.error) +
               " (--no-lock goes on without the lock)";
    }
    return {};
}
