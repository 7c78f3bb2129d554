/*
 * Replaces nine file calls for the whole test binary, so that a chosen call can be made to fail on
 * cue. Each wrapper asks faultFor whether this call is due a fault, then either reports the fault
 * or goes straight to the kernel with syscall, which sets errno itself on a real error.
 * Constructing an ArmedFaults fills the shared state and restarts the counts; destroying it clears
 * them.
 */
#include "robustness/system_faults.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

#include <array>
#include <cstdarg>
#include <cstddef>

namespace {

constexpr std::size_t maxFaults = 4;
// Must equal the number of SystemCall values, since each value is used as an index into the call
// counts.
constexpr std::size_t callKinds = 9;

struct Armed {
    bool on = false;
    std::array<SystemFault, maxFaults> faults{};
    std::size_t count = 0;
    std::array<int, callKinds> calls{};
};
Armed armed;

// The fault for this call of `call`, counted, or null.
const SystemFault* faultFor(SystemCall call)
{
    if (!armed.on) {
        return nullptr;
    }
    // Counts every call while armed, matched or not, so a fault fires once: with nth 2, the first
    // call passes, the second fails and the third passes again.
    const int n = ++armed.calls[static_cast<std::size_t>(call)];
    for (std::size_t i = 0; i < armed.count; ++i) {
        if (armed.faults[i].call == call && armed.faults[i].nth == n) {
            return &armed.faults[i];
        }
    }
    return nullptr;
}

long failWith(int error)
{
    errno = error;
    return -1;
}

} // namespace

ArmedFaults::ArmedFaults(const std::vector<SystemFault>& faults)
{
    // Wipes the previous faults and counts, so a second ArmedFaults replaces the first instead of
    // adding to it.
    armed = Armed{};
    for (const SystemFault& f : faults) {
        // Faults beyond maxFaults are ignored.
        if (armed.count < maxFaults) {
            armed.faults[armed.count++] = f;
        }
    }
    armed.on = true;
}

ArmedFaults::~ArmedFaults()
{
    armed = Armed{};
}

extern "C" {

int open(const char* path, int flags, ...)
{
    mode_t mode = 0;
    if ((flags & (O_CREAT | O_TMPFILE)) != 0) {
        va_list args;
        va_start(args, flags);
        mode = static_cast<mode_t>(va_arg(args, int));
        va_end(args);
    }
    if (const SystemFault* f = faultFor(SystemCall::open)) {
        return static_cast<int>(failWith(f->error));
    }
    // AT_FDCWD resolves a relative path against the current directory, as plain open does.
    return static_cast<int>(syscall(SYS_openat, AT_FDCWD, path, flags, mode));
}

int fstat(int fd, struct stat* st)
{
    if (const SystemFault* f = faultFor(SystemCall::fstat)) {
        return static_cast<int>(failWith(f->error));
    }
    // AT_EMPTY_PATH makes the call describe fd itself.
    return static_cast<int>(syscall(SYS_newfstatat, fd, "", st, AT_EMPTY_PATH));
}

ssize_t pread(int fd, void* buffer, size_t count, off_t offset)
{
    if (const SystemFault* f = faultFor(SystemCall::pread)) {
        return failWith(f->error);
    }
    return syscall(SYS_pread64, fd, buffer, count, offset);
}

ssize_t pwrite(int fd, const void* buffer, size_t count, off_t offset)
{
    if (const SystemFault* f = faultFor(SystemCall::pwrite)) {
        if (f->partial < 0) {
            return failWith(f->error);
        }
        // Only ever shortens the write: with partial 10, a count of 198 becomes 10, while partial
        // 500 leaves 198. The error field is not used here.
        count = static_cast<size_t>(f->partial) < count ? static_cast<size_t>(f->partial) : count;
    }
    return syscall(SYS_pwrite64, fd, buffer, count, offset);
}

int ftruncate(int fd, off_t length)
{
    if (const SystemFault* f = faultFor(SystemCall::ftruncate)) {
        return static_cast<int>(failWith(f->error));
    }
    return static_cast<int>(syscall(SYS_ftruncate, fd, length));
}

int fsync(int fd)
{
    if (const SystemFault* f = faultFor(SystemCall::fsync)) {
        return static_cast<int>(failWith(f->error));
    }
    return static_cast<int>(syscall(SYS_fsync, fd));
}

int close(int fd)
{
    // Closes before looking for a fault, so an injected failure leaks no descriptor.
    const long result = syscall(SYS_close, fd);
    if (const SystemFault* f = faultFor(SystemCall::close)) {
        // The descriptor is gone either way, as with a real failing close.
        return static_cast<int>(failWith(f->error));
    }
    return static_cast<int>(result);
}

int rename(const char* from, const char* to)
{
    if (const SystemFault* f = faultFor(SystemCall::rename)) {
        return static_cast<int>(failWith(f->error));
    }
    // With flags 0 this acts as plain rename and replaces an existing target.
    return static_cast<int>(syscall(SYS_renameat2, AT_FDCWD, from, AT_FDCWD, to, 0));
}

int flock(int fd, int operation)
{
    if (const SystemFault* f = faultFor(SystemCall::flock)) {
        return static_cast<int>(failWith(f->error));
    }
    return static_cast<int>(syscall(SYS_flock, fd, operation));
}

} // extern "C"
