#include "files/atomic_replace.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include "files/shared_folder_links.h"
#include "files/path_parts.h"
#include "files/system_error.h"

namespace {

bool hexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

// Why a file that is there cannot be written: a directory, no regular file,
// or no write permission bit at all.
int unwritableError(const struct stat& st)
{
    if (const int error = notRegularFileError(st.st_mode); error != 0) {
        return error;
    }
    return (st.st_mode & 0222) == 0 ? EACCES : 0;
}

// The folder that holds the target, opened with `flags`: -1 with errno set.
// The target is shorter than replacementPathBytes, so its folder fits.
int openFolderOf(const char* target, int flags)
{
    const std::string_view folder = folderPartOf(target);
    char path[replacementPathBytes];
    std::memcpy(path, folder.data(), folder.size());
    path[folder.size()] = '\0';
    return ::open(path, flags);
}

// Temporary files that replacements of processes now dead left beside the
// target (killed between the create and the rename): only names exactly of
// the form they make, regular files of this user's. The folder is listed
// through a buffer of our own (getdents64), as opendir allocates one at
// every call.
void removeStaleTemporaries(FileReplacement& r)
{
    const std::string_view base = baseNamePartOf(r.target);
    const int folder = openFolderOf(r.target, O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC);
    if (folder < 0) {
        r.listError = errno;
        return;
    }
    alignas(dirent64) char entries[8192];
    for (;;) {
        const ssize_t n = ::getdents64(folder, entries, sizeof entries);
        if (n <= 0) {
            break;
        }
        for (ssize_t at = 0; at < n;) {
            const auto* entry = reinterpret_cast<const dirent64*>(entries + at);
            at += entry->d_reclen;
            long process = 0;
            if (!isReplacementTemporary(entry->d_name, base, process) || process == static_cast<long>(::getpid()) ||
                ::kill(static_cast<pid_t>(process), 0) == 0 || errno != ESRCH) {
                continue;
            }
            struct stat st {};
            if (::fstatat(folder, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
                st.st_uid == ::geteuid()) {
                ::unlinkat(folder, entry->d_name, 0);
            }
        }
    }
    ::close(folder);
}

// The target opened for a write in place: for reading too where the user
// may, so a write that fails can be undone. -1 with errno set.
int openTarget(const char* path, int flags)
{
    const int common = O_NOCTTY | O_NONBLOCK | O_CLOEXEC | flags;
    int fd = ::open(path, O_RDWR | common);
    if (fd < 0 && errno == EACCES) {
        fd = ::open(path, O_WRONLY | common);
    }
    return fd;
}

// A write over the file itself, from a complete copy kept in memory until
// the commit. `fd` is the open target, or -1 and `error` says why.
int startInPlace(FileReplacement& r, int fd, int error)
{
    if (fd < 0) {
        return error;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        error = errno;
        ::close(fd);
        return error;
    }
    if (const int why = unwritableError(st); why != 0) {
        ::close(fd);
        return why;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) {
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    }
    r.descriptor = fd;
    r.inPlace = true;
    return 0;
}

int startInPlace(FileReplacement& r, int flags)
{
    const int fd = openTarget(r.target, flags);
    const int error = errno;
    return startInPlace(r, fd, error);
}

// A new name beside the target that nobody can guess, taken only if it is
// free (O_EXCL), as mkstemp does. The process number lets a later
// replacement tell a dead process's leftover.
int createTemporary(FileReplacement& r, mode_t mode, int& error)
{
    char* name = r.temporary;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::uint64_t random = 0;
        if (::getrandom(&random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) {
            random = (static_cast<std::uint64_t>(::getpid()) << 32) ^ static_cast<std::uint64_t>(::clock()) ^
                     (static_cast<std::uint64_t>(++r.count) << 48);
        }
        std::snprintf(name, sizeof r.temporary, "%s.%ld.%016llx.tmp", r.target, static_cast<long>(::getpid()),
                      static_cast<unsigned long long>(random));
        const int fd = ::open(name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, mode);
        error = errno;
        if (fd >= 0) {
            return fd;
        }
        if (error != EEXIST && error != EINTR) {
            break;
        }
    }
    name[0] = '\0';
    return -1;
}

// A temporary file to be renamed over the target, which then is a new file:
// it gets the old one's owner, group and mode where there was one. An owner
// or group this process may not give it makes the replacement write over
// the old file instead, so the file stays its owner's.
int startTemporary(FileReplacement& r, const struct stat* old, mode_t newMode)
{
    int error = 0;
    const int fd = createTemporary(r, old != nullptr ? (old->st_mode & 07777) : newMode, error);
    if (fd < 0) {
        return error;
    }
    if (old != nullptr) {
        struct stat made {};
        const bool sameOwner = ::fstat(fd, &made) == 0 && made.st_uid == old->st_uid && made.st_gid == old->st_gid;
        if (!sameOwner && ::fchown(fd, old->st_uid, old->st_gid) != 0) {
            ::close(fd);
            ::unlink(r.temporary);
            r.temporary[0] = '\0';
            return startInPlace(r, O_NOFOLLOW);
        }
        // After the owner: a change of owner clears the set-id bits.
        ::fchmod(fd, old->st_mode & 07777);
    }
    r.descriptor = fd;
    return 0;
}

// Writes `size` bytes from `offset` on: the number written, `error` set when
// it came short (ENOSPC for a write that took nothing and said nothing).
std::size_t writeAll(int fd, const unsigned char* data, std::size_t size, std::uint64_t offset, int& error)
{
    error = 0;
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pwrite(fd, data + done, size - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            error = n == 0 ? ENOSPC : errno;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    return done;
}

// Reads the whole file into `bytes`; false where it cannot be read (a file
// opened for writing only).
bool readWhole(int fd, std::uint64_t size, std::vector<unsigned char>& bytes)
{
    bytes.resize(static_cast<std::size_t>(size));
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pread(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

std::uint64_t lengthOf(int fd)
{
    struct stat st {};
    return ::fstat(fd, &st) == 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
}

// A write in place that failed at `step`: the old bytes and the old length
// go back, and are read back to check. Where that cannot be done, the
// outcome says what the file now holds.
ReplaceOutcome undoInPlace(int fd, const std::vector<unsigned char>* old, std::size_t written, ReplaceStep step,
                           int error)
{
    ReplaceOutcome outcome{ReplaceResult::unchanged, step, error, 0};
    if (old == nullptr) {
        // Nothing to put back with: only a write that took nothing is harmless.
        if (written != 0) {
            outcome.result = ReplaceResult::damaged;
            outcome.fileBytes = lengthOf(fd);
        }
        return outcome;
    }
    int ignored = 0;
    writeAll(fd, old->data(), old->size(), 0, ignored);
    if (lengthOf(fd) != old->size()) {
        while (::ftruncate(fd, static_cast<off_t>(old->size())) != 0 && errno == EINTR) {
        }
    }
    std::vector<unsigned char> now;
    if (lengthOf(fd) != old->size() || !readWhole(fd, old->size(), now) || now != *old) {
        outcome.result = ReplaceResult::damaged;
        outcome.fileBytes = lengthOf(fd);
    }
    return outcome;
}

ReplaceOutcome commitInPlace(FileReplacement& r)
{
    const int fd = r.descriptor;
    const std::uint64_t oldLength = lengthOf(fd);
    std::vector<unsigned char> old;
    const bool oldKnown = readWhole(fd, oldLength, old);
    int error = 0;
    const std::size_t written = writeAll(fd, r.copy.data(), r.copy.size(), 0, error);
    ReplaceOutcome outcome{ReplaceResult::replaced, ReplaceStep::none, 0, 0};
    if (error != 0) {
        outcome = undoInPlace(fd, oldKnown ? &old : nullptr, written, ReplaceStep::write, error);
    } else if (lengthOf(fd) > r.copy.size()) {
        int result = 0;
        do {
            result = ::ftruncate(fd, static_cast<off_t>(r.copy.size()));
        } while (result != 0 && errno == EINTR);
        if (result != 0) {
            outcome = undoInPlace(fd, oldKnown ? &old : nullptr, written, ReplaceStep::truncate, errno);
        }
    }
    if (outcome.result == ReplaceResult::replaced && ::fsync(fd) != 0) {
        outcome = {ReplaceResult::notDurable, ReplaceStep::flush, errno, 0};
    }
    const int closed = ::close(fd);
    if (closed != 0 && errno != EINTR && outcome.result == ReplaceResult::replaced) {
        outcome = {ReplaceResult::notDurable, ReplaceStep::close, errno, 0};
    }
    r.descriptor = -1;
    return outcome;
}

ReplaceOutcome commitTemporary(FileReplacement& r)
{
    const auto fail = [&r](ReplaceStep step, int error) {
        abandonReplacement(r);
        return ReplaceOutcome{ReplaceResult::unchanged, step, error, 0};
    };
    if (::fsync(r.descriptor) != 0) {
        return fail(ReplaceStep::flush, errno);
    }
    const int closed = ::close(r.descriptor);
    r.descriptor = -1;
    if (closed != 0 && errno != EINTR) {
        return fail(ReplaceStep::close, errno);
    }
    if (::rename(r.temporary, r.target) != 0) {
        return fail(ReplaceStep::rename, errno);
    }
    r.temporary[0] = '\0';
    // The rename itself is on disk once the folder is flushed. A folder this
    // user may not open (write-only) cannot be flushed; the rename stands.
    ReplaceOutcome outcome{ReplaceResult::replaced, ReplaceStep::none, 0, 0};
    const int folder = openFolderOf(r.target, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        if (::fsync(folder) != 0 && errno != EINVAL) {
            outcome = {ReplaceResult::notDurable, ReplaceStep::folderFlush, errno, 0};
        }
        ::close(folder);
    }
    return outcome;
}

} // namespace

int beginReplacement(FileReplacement& r, const char* path, mode_t newMode)
{
    abandonReplacement(r);
    r.written = 0;
    r.appendError = 0;
    r.linkOwner = 0;
    r.listError = 0;
    const std::size_t length = std::strlen(path);
    if (length >= replacementPathBytes) {
        r.target[0] = '\0';
        return ENAMETOOLONG;
    }
    std::memcpy(r.target, path, length + 1);
    removeStaleTemporaries(r);

    struct stat st {};
    if (::lstat(path, &st) != 0) {
        return errno == ENOENT ? startTemporary(r, nullptr, newMode) : errno;
    }
    if (S_ISLNK(st.st_mode)) {
        if (const int refused = sharedFolderLinkRefusal(path, r.linkOwner); refused != 0) {
            return refused;
        }
        // Through the link only as far as the kernel lets this user go too;
        // a link to nothing is replaced by the file itself.
        const int fd = openTarget(path, 0);
        const int error = errno;
        if (fd < 0 && error == ENOENT) {
            return startTemporary(r, nullptr, newMode);
        }
        return startInPlace(r, fd, error);
    }
    if (const int why = unwritableError(st); why != 0) {
        return why;
    }
    if (::access(path, W_OK) != 0) {
        return errno;
    }
    // A rename would leave other hard links with the old content, and make
    // another user's file this process's own.
    if (st.st_nlink > 1 || (st.st_uid != ::geteuid() && ::geteuid() != 0)) {
        return startInPlace(r, O_NOFOLLOW);
    }
    return startTemporary(r, &st, newMode);
}

int appendReplacement(FileReplacement& r, const void* bytes, std::size_t count)
{
    if (r.appendError != 0) {
        return r.appendError;
    }
    const auto* from = static_cast<const unsigned char*>(bytes);
    if (r.inPlace) {
        r.copy.insert(r.copy.end(), from, from + count);
        return 0;
    }
    const std::size_t done = writeAll(r.descriptor, from, count, r.written, r.appendError);
    r.written += done;
    return r.appendError;
}

ReplaceOutcome commitReplacement(FileReplacement& r)
{
    if (r.descriptor < 0) {
        return {ReplaceResult::unchanged, ReplaceStep::begin, EBADF, 0};
    }
    if (r.appendError != 0) {
        const int error = r.appendError;
        abandonReplacement(r);
        return {ReplaceResult::unchanged, ReplaceStep::write, error, 0};
    }
    const ReplaceOutcome outcome = r.inPlace ? commitInPlace(r) : commitTemporary(r);
    abandonReplacement(r);
    return outcome;
}

void abandonReplacement(FileReplacement& r)
{
    if (r.descriptor >= 0) {
        ::close(r.descriptor);
        r.descriptor = -1;
    }
    if (r.temporary[0] != '\0') {
        ::unlink(r.temporary);
        r.temporary[0] = '\0';
    }
    r.inPlace = false;
    r.copy.clear();
}

ReplaceOutcome replaceFile(const char* path, std::span<const unsigned char> bytes, mode_t newMode)
{
    FileReplacement r;
    if (const int error = beginReplacement(r, path, newMode); error != 0) {
        return {ReplaceResult::unchanged, ReplaceStep::begin, error, 0};
    }
    appendReplacement(r, bytes.data(), bytes.size());
    return commitReplacement(r);
}

bool isReplacementTemporary(std::string_view name, std::string_view base, long& process)
{
    // "<base>." then the process's digits, "." then 16 hex digits, ".tmp".
    constexpr std::size_t hexDigits = 16;
    if (name.size() < base.size() + 1 + 1 + 1 + hexDigits + 4 || name.compare(0, base.size(), base) != 0 ||
        name[base.size()] != '.' || !name.ends_with(".tmp")) {
        return false;
    }
    const std::string_view middle = name.substr(base.size() + 1, name.size() - base.size() - 1 - 4);
    const std::size_t dot = middle.find('.');
    if (dot == std::string_view::npos || dot == 0 || dot > 10 || middle.size() - dot - 1 != hexDigits) {
        return false;
    }
    long pid = 0;
    for (std::size_t i = 0; i < dot; ++i) {
        if (middle[i] < '0' || middle[i] > '9') {
            return false;
        }
        pid = pid * 10 + (middle[i] - '0');
    }
    for (std::size_t i = dot + 1; i < middle.size(); ++i) {
        if (!hexDigit(middle[i])) {
            return false;
        }
    }
    if (pid <= 0) {
        return false;
    }
    process = pid;
    return true;
}
