#include "console/file_channel.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The DOS error numbers that stand in for the failures of the system calls,
// and what each failure means in plain words, for a message that says why.
// Callers only tell 0 from not 0 (the market table load also lets 1 through),
// so the table aims at the nearest DOS meaning, not at exactness.
struct ErrnoMapping {
    int error;
    std::uint8_t dosCode;
    const char* words;
};
constexpr ErrnoMapping errnoTable[] = {
    // 3 when the directory part is missing, see below.
    {ENOENT, fileStatus::fileNotFound, "file or directory not found"},
    {ENOTDIR, fileStatus::pathNotFound, "not a directory"},
    {ENAMETOOLONG, fileStatus::pathNotFound, "name too long"},
    {ELOOP, fileStatus::pathNotFound, "too many symbolic links"},
    {EMFILE, fileStatus::tooManyOpenFiles, "too many open files"},
    {ENFILE, fileStatus::tooManyOpenFiles, "too many open files"},
    {EACCES, fileStatus::accessDenied, "permission denied"},
    {EPERM, fileStatus::accessDenied, "not permitted"},
    {EROFS, fileStatus::accessDenied, "read-only file system"},
    {EISDIR, fileStatus::accessDenied, "a directory is in the way"},
    {ETXTBSY, fileStatus::accessDenied, "file in use"},
    {EBUSY, fileStatus::accessDenied, "file in use"},
    {EBADF, fileStatus::invalidHandle, "bad file handle"},
    {ENOMEM, fileStatus::insufficientMemory, "out of memory"},
    {EINVAL, fileStatus::invalidAccess, "invalid request"},
    {ENXIO, fileStatus::invalidDrive, "no such device"},
    {ENODEV, fileStatus::invalidDrive, "no such device"},
    {EXDEV, fileStatus::notSameDevice, "not on the same device"},
    {EIO, fileStatus::generalFailure, "input/output error"},
    {EINTR, fileStatus::generalFailure, "interrupted"},
    {EEXIST, fileStatus::fileExists, "file exists"},
    {ENOSPC, fileStatus::diskFull, "disk full"},
    {EDQUOT, fileStatus::diskFull, "disk quota exceeded"},
    {EFBIG, fileStatus::diskFull, "file too large"},
};

const ErrnoMapping* mappingOf(int error)
{
    for (const ErrnoMapping& m : errnoTable) {
        if (m.error == error) {
            return &m;
        }
    }
    return nullptr;
}

std::uint8_t dosCodeOf(int error)
{
    const ErrnoMapping* m = mappingOf(error);
    return m != nullptr ? m->dosCode : std::uint8_t{fileStatus::generalFailure};
}

// The status code, and the system's error behind it (0 where no system call
// failed).
void setStatus(FileChannel& c, std::uint8_t code, int error = 0)
{
    *c.errorStatus = code;
    c.systemError = error;
}

// The directory part of `path` ("." for a bare name) into `out`.
void directoryOf(const char* path, char* out, std::size_t size)
{
    const char* slash = std::strrchr(path, '/');
    if (slash == nullptr) {
        std::snprintf(out, size, ".");
    } else if (slash == path) {
        std::snprintf(out, size, "/");
    } else {
        std::snprintf(out, size, "%.*s", static_cast<int>(slash - path), path);
    }
}

// A failed open of `path`: DOS says "path not found" when the directory
// itself is missing, "file not found" when only the file is.
std::uint8_t openFailureCode(const char* path, int error)
{
    if (error == ENOENT && std::strchr(path, '/') != nullptr) {
        char directory[channelPathBytes];
        directoryOf(path, directory, sizeof directory);
        struct stat st {};
        if (stat(directory, &st) != 0 || !S_ISDIR(st.st_mode)) {
            return fileStatus::pathNotFound;
        }
    }
    return dosCodeOf(error);
}

void nameToPath(const TextLine& name, char (&path)[TextLine::capacity + 1])
{
    std::memcpy(path, name.data(), name.size());
    path[name.size()] = '\0';
}

// Opens for reading; only a regular file counts. O_NONBLOCK keeps a FIFO or
// a device from blocking the open; it is cleared again once the file is known
// to be regular.
void openPath(FileChannel& c, const char* path)
{
    setStatus(c, fileStatus::ok);
    if (c.fileMode != FileMode::closed) {
        setStatus(c, fileStatus::alreadyOpen);
        return;
    }
    int fd = -1;
    c.readError = 0;
    do {
        fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        const int error = errno;
        c.readError = error;
        setStatus(c, openFailureCode(path, error), error);
        return;
    }
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        c.readError = S_ISDIR(st.st_mode) ? EISDIR : notRegularFile;
        ::close(fd);
        setStatus(c, fileStatus::accessDenied);
        return;
    }
    const int flags = fcntl(fd, F_GETFL);
    if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) < 0) {
        const int error = errno;
        c.readError = error;
        ::close(fd);
        setStatus(c, dosCodeOf(error), error);
        return;
    }
    c.openedBytes = static_cast<std::uint64_t>(st.st_size);
    c.descriptor = fd;
    c.fileMode = FileMode::reading;
    c.bufferedFrom = 0;
    c.bufferedTo = 0;
    c.afterCarriageReturn = false;
}

bool stopRequested(const FileChannel& c)
{
    return c.stopRequested != nullptr && c.stopRequested();
}

// Refills the empty buffer with one read(2), retried on an interruption
// unless a stop was asked for: the number of bytes that came, 0 at the end of
// the file, or -1 with errno set (EINTR for a stop).
ssize_t refill(FileChannel& c)
{
    ssize_t n = 0;
    for (;;) {
        if (stopRequested(c)) {
            errno = EINTR;
            return -1;
        }
        n = ::read(c.descriptor, c.readBuffer, sizeof c.readBuffer);
        if (n >= 0 || errno != EINTR) {
            break;
        }
    }
    if (n > 0) {
        c.bufferedFrom = 0;
        c.bufferedTo = static_cast<std::size_t>(n);
    }
    return n;
}

// Up to `count` bytes from the buffer, refilled when it is empty: the number
// of bytes that came, 0 at the end of the file, or -1 with errno set.
ssize_t readSome(FileChannel& c, unsigned char* into, std::size_t count)
{
    if (c.bufferedFrom == c.bufferedTo) {
        const ssize_t n = refill(c);
        if (n <= 0) {
            return n;
        }
    }
    const std::size_t available = c.bufferedTo - c.bufferedFrom;
    const std::size_t taken = count < available ? count : available;
    std::memcpy(into, c.readBuffer + c.bufferedFrom, taken);
    c.bufferedFrom += taken;
    return static_cast<ssize_t>(taken);
}

// Reads one byte: 1 when it came, 0 at end of file, otherwise the status code
// is set and -1 returned.
int readOneByte(FileChannel& c, unsigned char& byte)
{
    const ssize_t n = readSome(c, &byte, 1);
    if (n < 0) {
        c.readError = errno;
        setStatus(c, dosCodeOf(errno), errno);
        return -1;
    }
    return n == 1 ? 1 : 0;
}

void releaseDescriptor(FileChannel& c)
{
    c.inPlace = false;
    c.bufferedFrom = 0;
    c.bufferedTo = 0;
    c.descriptor = -1;
    c.fileMode = FileMode::closed;
}

// The first system error of a save is kept, to say why it failed.
void noteSaveError(FileChannel& c, int error)
{
    if (c.saveError == 0) {
        c.saveError = error;
    }
}

// A step of a save failed with this system error and status code.
void failSaveStep(FileChannel& c, int error, std::uint8_t code)
{
    noteSaveError(c, error);
    setStatus(c, code, error);
}

// Ends a save that cannot be committed: the temporary file goes, the old
// target stays as it was.
void discardSave(FileChannel& c, std::uint8_t code, int error)
{
    if (c.descriptor >= 0) {
        ::close(c.descriptor);
    }
    ::unlink(c.temporaryPath);
    releaseDescriptor(c);
    setStatus(c, code, error);
}

// The flush, close or rename of a save failed: nothing replaces the target.
void abandonSave(FileChannel& c, int error)
{
    noteSaveError(c, error);
    discardSave(c, dosCodeOf(error), error);
}

// Best effort: makes the rename itself durable.
void syncDirectoryOf(const char* path)
{
    char directory[channelPathBytes];
    directoryOf(path, directory, sizeof directory);
    const int fd = ::open(directory, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// The read-only attribute of the PC: no write bit at all means no save,
// whoever asks (root would otherwise pass every permission check). Only a
// regular file is written.
bool checkWritable(FileChannel& c, const struct stat& st)
{
    if (!S_ISREG(st.st_mode) || (st.st_mode & 0222) == 0) {
        failSaveStep(c,
                     S_ISDIR(st.st_mode)   ? EISDIR
                     : S_ISREG(st.st_mode) ? EACCES
                                           : notRegularFile,
                     fileStatus::accessDenied);
        return false;
    }
    if (access(c.targetPath, W_OK) != 0) {
        failSaveStep(c, errno, dosCodeOf(errno));
        return false;
    }
    return true;
}

// The target opened for an in-place save: for reading too where the user
// may, so a write cut short can be undone.
int openTarget(const char* path, int flags)
{
    const int common = O_NOCTTY | O_NONBLOCK | O_CLOEXEC | flags;
    int fd = ::open(path, O_RDWR | common);
    if (fd < 0 && errno == EACCES) {
        fd = ::open(path, O_WRONLY | common);
    }
    return fd;
}

// A save that writes over the file itself, from a complete copy kept in
// memory until the close. `fd` is the open target or -1 (error: why).
void startInPlace(FileChannel& c, int fd, int error)
{
    if (fd < 0) {
        failSaveStep(c, error, openFailureCode(c.targetPath, error));
        return;
    }
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || (st.st_mode & 0222) == 0) {
        const int why = S_ISDIR(st.st_mode) ? EISDIR : S_ISREG(st.st_mode) ? EACCES : notRegularFile;
        ::close(fd);
        failSaveStep(c, why, fileStatus::accessDenied);
        return;
    }
    const int flags = fcntl(fd, F_GETFL);
    if (flags >= 0) {
        fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    }
    c.descriptor = fd;
    c.fileMode = FileMode::writing;
    c.writeFailure = 0;
    c.inPlace = true;
    c.inPlaceCopy.clear();
}

// A new name beside the target that nobody can guess, taken only if it is
// free (O_EXCL), as mkstemp does: "pbond.dat.<pid>.<random>.tmp". The
// process number lets a later save tell a dead process's leftover.
int createTemporary(FileChannel& c, mode_t mode, int& error)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::uint64_t random = 0;
        if (getrandom(&random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) {
            random = (static_cast<std::uint64_t>(getpid()) << 32) ^ static_cast<std::uint64_t>(clock()) ^
                     (static_cast<std::uint64_t>(++c.saveCount) << 48);
        }
        std::snprintf(c.temporaryPath, sizeof c.temporaryPath, "%s.%ld.%016llx.tmp", c.targetPath,
                      static_cast<long>(getpid()), static_cast<unsigned long long>(random));
        const int fd = ::open(c.temporaryPath, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, mode);
        error = errno;
        if (fd >= 0 || (error != EEXIST && error != EINTR)) {
            return fd;
        }
    }
    return -1;
}

// A save through a temporary file renamed over the target, which then is a
// new file: it gets the old one's owner, group and mode where there was one.
// An owner or group this process may not give it makes the save write over
// the old file instead, so the file stays its owner's.
void startReplacement(FileChannel& c, const struct stat* old)
{
    int error = 0;
    const int fd = createTemporary(c, old != nullptr ? (old->st_mode & 07777) : 0666, error);
    if (fd < 0) {
        c.temporaryPath[0] = '\0';
        failSaveStep(c, error, openFailureCode(c.targetPath, error));
        return;
    }
    if (old != nullptr) {
        struct stat made {};
        const bool sameOwner = fstat(fd, &made) == 0 && made.st_uid == old->st_uid && made.st_gid == old->st_gid;
        if (!sameOwner && ::fchown(fd, old->st_uid, old->st_gid) != 0) {
            ::close(fd);
            ::unlink(c.temporaryPath);
            c.temporaryPath[0] = '\0';
            startInPlace(c, openTarget(c.targetPath, O_NOFOLLOW), errno);
            return;
        }
        // After the owner: a change of owner clears the set-id bits.
        ::fchmod(fd, old->st_mode & 07777);
    }
    c.descriptor = fd;
    c.fileMode = FileMode::writing;
    c.writeFailure = 0;
}

// Temporary files that saves of processes now dead left beside the target
// (killed between the create and the rename): this user's own go.
void removeStaleTemporaries(const char* target)
{
    char directory[channelPathBytes];
    directoryOf(target, directory, sizeof directory);
    const char* slash = std::strrchr(target, '/');
    const char* base = slash != nullptr ? slash + 1 : target;
    const std::size_t baseLength = std::strlen(base);
    DIR* folder = opendir(directory);
    if (folder == nullptr) {
        return;
    }
    while (const dirent* entry = readdir(folder)) {
        const char* name = entry->d_name;
        const std::size_t length = std::strlen(name);
        if (length < baseLength + 6 || std::strncmp(name, base, baseLength) != 0 || name[baseLength] != '.' ||
            std::strcmp(name + length - 4, ".tmp") != 0) {
            continue;
        }
        char* end = nullptr;
        const long pid = std::strtol(name + baseLength + 1, &end, 10);
        if (pid <= 0 || end == nullptr || *end != '.' || (kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH)) {
            continue;
        }
        struct stat st {};
        if (fstatat(dirfd(folder), name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
            st.st_uid == geteuid()) {
            unlinkat(dirfd(folder), name, 0);
        }
    }
    closedir(folder);
}

// Writes the complete copy over the file at once, then cuts the file to its
// length. A write that comes short puts the old bytes back where they could
// be read first.
bool writeInPlace(FileChannel& c)
{
    const std::vector<unsigned char>& copy = c.inPlaceCopy;
    c.inPlaceOld.resize(copy.size());
    const ssize_t oldLength = ::pread(c.descriptor, c.inPlaceOld.data(), c.inPlaceOld.size(), 0);
    const ssize_t n = ::pwrite(c.descriptor, copy.data(), copy.size(), 0);
    if (n != static_cast<ssize_t>(copy.size())) {
        const int error = n < 0 ? errno : ENOSPC;
        if (n > 0 && oldLength > 0) {
            (void)!::pwrite(c.descriptor, c.inPlaceOld.data(), static_cast<std::size_t>(oldLength), 0);
        }
        noteSaveError(c, error);
        setStatus(c, dosCodeOf(error), error);
        return false;
    }
    if (::ftruncate(c.descriptor, static_cast<off_t>(copy.size())) != 0 || ::fsync(c.descriptor) != 0) {
        noteSaveError(c, errno);
        setStatus(c, dosCodeOf(errno), errno);
        return false;
    }
    return true;
}

// Every read starts here: the status cleared, or 98 when nothing is open for
// reading.
bool startRead(FileChannel& c)
{
    setStatus(c, fileStatus::ok);
    if (c.fileMode != FileMode::reading) {
        setStatus(c, fileStatus::notOpenForReading);
        return false;
    }
    return true;
}

} // namespace

void openForReading(FileChannel& c, const TextLine& name)
{
    char path[TextLine::capacity + 1];
    nameToPath(name, path);
    openPath(c, path);
}

void openPathForReading(FileChannel& c, const char* path)
{
    openPath(c, path);
}

void createForWriting(FileChannel& c, const TextLine& name)
{
    char path[TextLine::capacity + 1];
    nameToPath(name, path);
    createPathForWriting(c, path);
}

void createPathForWriting(FileChannel& c, const char* path)
{
    setStatus(c, fileStatus::ok);
    if (c.fileMode != FileMode::closed) {
        setStatus(c, fileStatus::alreadyOpen);
        return;
    }
    c.saveError = 0;
    c.temporaryPath[0] = '\0';
    c.inPlace = false;
    c.inPlaceCopy.clear();
    if (std::snprintf(c.targetPath, sizeof c.targetPath, "%s", path) >= static_cast<int>(sizeof c.targetPath)) {
        failSaveStep(c, ENAMETOOLONG, fileStatus::pathNotFound);
        return;
    }
    removeStaleTemporaries(c.targetPath);

    struct stat st {};
    if (lstat(c.targetPath, &st) != 0) {
        if (errno != ENOENT) {
            failSaveStep(c, errno, openFailureCode(c.targetPath, errno));
            return;
        }
        startReplacement(c, nullptr);
        return;
    }
    if (S_ISLNK(st.st_mode)) {
        // Through the link only as far as the kernel lets this user go (its
        // link protection is checked at the open); a link to nothing is
        // replaced by the file itself.
        const int fd = openTarget(c.targetPath, 0);
        if (fd < 0 && errno == ENOENT) {
            startReplacement(c, nullptr);
            return;
        }
        startInPlace(c, fd, errno);
        return;
    }
    if (!checkWritable(c, st)) {
        return;
    }
    // A rename would leave other hard links with the old table, and make
    // another user's file this process's own.
    if (st.st_nlink > 1 || (st.st_uid != geteuid() && geteuid() != 0)) {
        startInPlace(c, openTarget(c.targetPath, O_NOFOLLOW), errno);
        return;
    }
    startReplacement(c, &st);
}

void readBytes(FileChannel& c, void* destination, std::size_t count)
{
    if (!startRead(c)) {
        return;
    }
    c.afterCarriageReturn = false;
    auto* into = static_cast<unsigned char*>(destination);
    std::size_t done = 0;
    while (done < count) {
        const ssize_t n = readSome(c, into + done, count - done);
        if (n < 0) {
            c.readError = errno;
            setStatus(c, dosCodeOf(errno), errno);
            return;
        }
        if (n == 0) {
            setStatus(c, fileStatus::endOfFile);
            return;
        }
        done += static_cast<std::size_t>(n);
    }
}

std::span<const unsigned char> bufferedBytes(FileChannel& c)
{
    if (!startRead(c)) {
        return {};
    }
    if (c.bufferedFrom == c.bufferedTo) {
        const ssize_t n = refill(c);
        if (n < 0) {
            c.readError = errno;
            setStatus(c, dosCodeOf(errno), errno);
            return {};
        }
        if (n == 0) {
            setStatus(c, fileStatus::endOfFile);
            return {};
        }
    }
    return {c.readBuffer + c.bufferedFrom, c.bufferedTo - c.bufferedFrom};
}

void takeBuffered(FileChannel& c, std::size_t count)
{
    const std::size_t available = c.bufferedTo - c.bufferedFrom;
    c.bufferedFrom += count < available ? count : available;
    c.afterCarriageReturn = false;
}

void writeBytes(FileChannel& c, const void* source, std::size_t count)
{
    setStatus(c, fileStatus::ok);
    if (c.fileMode != FileMode::writing) {
        setStatus(c, fileStatus::notOpenForWriting);
        return;
    }
    const auto* from = static_cast<const unsigned char*>(source);
    if (c.inPlace) {
        // Kept whole until the close writes it at once.
        c.inPlaceCopy.insert(c.inPlaceCopy.end(), from, from + count);
        if (*c.errorStatus != fileStatus::ok && c.writeFailure == 0) {
            c.writeFailure = *c.errorStatus;
        }
        return;
    }
    std::size_t done = 0;
    while (done < count) {
        const ssize_t n = ::write(c.descriptor, from + done, count - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            // Nothing written and no error: the disk can take no more.
            const int error = n == 0 ? ENOSPC : errno;
            failSaveStep(c, error, dosCodeOf(error));
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    if (*c.errorStatus != fileStatus::ok && c.writeFailure == 0) {
        c.writeFailure = *c.errorStatus;
    }
}

void readCharacter(FileChannel& c, TextLine& destination)
{
    destination.clear();
    if (!startRead(c)) {
        return;
    }
    c.afterCarriageReturn = false;
    unsigned char byte = 0;
    const int got = readOneByte(c, byte);
    if (got == 0) {
        setStatus(c, fileStatus::endOfFile);
    } else if (got == 1) {
        destination.push(static_cast<char>(byte));
    }
}

void readTextLine(FileChannel& c, TextLine& destination)
{
    destination.clear();
    const bool afterCarriageReturn = c.afterCarriageReturn;
    c.afterCarriageReturn = false;
    if (!startRead(c)) {
        return;
    }
    // The count takes in every byte read for this line, the skipped line feed
    // included, so a line after a CR LF holds at most 79 characters.
    std::size_t count = 0;
    for (;;) {
        unsigned char byte = 0;
        const int got = readOneByte(c, byte);
        ++count;
        if (got < 0) {
            return;
        }
        if (got == 0) {
            setStatus(c, fileStatus::endOfFile);
            return;
        }
        if (byte == 13) {
            c.afterCarriageReturn = true;
            return;
        }
        // A line feed ends a line too (files written with line feeds alone),
        // except the one that completes the CR LF before it.
        const bool endOfCrLf = byte == 10 && count == 1 && afterCarriageReturn;
        if (byte == 0 || (byte == 10 && !endOfCrLf)) {
            return;
        }
        if (byte != 10) {
            destination.push(static_cast<char>(byte));
        }
        if (count >= TextLine::capacity) {
            setStatus(c, fileStatus::lineCut);
            return;
        }
    }
}

void closeFile(FileChannel& c)
{
    setStatus(c, fileStatus::ok);
    if (c.fileMode == FileMode::closed) {
        setStatus(c, fileStatus::closeWithoutFile);
        return;
    }
    if (c.fileMode == FileMode::reading) {
        const int result = ::close(c.descriptor);
        const int error = errno;
        releaseDescriptor(c);
        if (result != 0 && error != EINTR) {
            setStatus(c, dosCodeOf(error), error);
        }
        return;
    }

    // A save: nothing replaces the old file unless every byte reached the disk.
    if (c.writeFailure != 0) {
        discardSave(c, c.writeFailure, c.saveError);
        return;
    }
    if (c.inPlace) {
        c.inPlace = false;
        const bool written = writeInPlace(c);
        const std::uint8_t status = *c.errorStatus;
        const int statusError = c.systemError;
        const int result = ::close(c.descriptor);
        const int error = errno;
        releaseDescriptor(c);
        if (written && result != 0 && error != EINTR) {
            noteSaveError(c, error);
            setStatus(c, dosCodeOf(error), error);
        } else {
            setStatus(c, status, statusError);
        }
        return;
    }
    if (::fsync(c.descriptor) != 0) {
        abandonSave(c, errno);
        return;
    }
    const int result = ::close(c.descriptor);
    c.descriptor = -1;
    if (result != 0 && errno != EINTR) {
        abandonSave(c, errno);
        return;
    }
    if (::rename(c.temporaryPath, c.targetPath) != 0) {
        abandonSave(c, errno);
        return;
    }
    syncDirectoryOf(c.targetPath);
    c.temporaryPath[0] = '\0';
    releaseDescriptor(c);
}

const char* systemErrorWords(int error)
{
    if (error == notRegularFile) {
        return "not a regular file";
    }
    const ErrnoMapping* m = mappingOf(error);
    return m != nullptr ? m->words : nullptr;
}

ChannelStatus channelStatus(const FileChannel& c)
{
    return ChannelStatus{*c.errorStatus, c.systemError};
}
