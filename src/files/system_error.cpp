/*
 * Turns file modes and error numbers into words. A mode that is not a regular file's first becomes
 * an error number, and numbers are looked up in one fixed table. Callers that need text for any
 * number fall back from that table to strerror, then to the bare number.
 */
#include "files/system_error.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace {

struct ErrorWords {
    int error;
    const char* words;
};

// Searched from the top, so the first match wins; the words are literals, so pointers to them stay
// valid for the whole run.
constexpr ErrorWords errorWords[] = {
    {notRegularFile, "not a regular file"},
    {untrustedLink, "a link of another user in a folder anyone may write to"},
    {socketFile, "a socket, not a regular file"},
    {fifoFile, "a FIFO, not a regular file"},
    {ENOENT, "file or directory not found"},
    {ENOTDIR, "not a directory"},
    {ENAMETOOLONG, "name too long"},
    {ELOOP, "too many symbolic links"},
    {EMFILE, "too many open files"},
    {ENFILE, "too many open files"},
    {EACCES, "permission denied"},
    {EPERM, "not permitted"},
    {EROFS, "read-only file system"},
    {EISDIR, "a directory is in the way"},
    {ETXTBSY, "file in use"},
    {EBUSY, "file in use"},
    {EBADF, "bad file handle"},
    {ENOMEM, "out of memory"},
    {EINVAL, "invalid request"},
    {ENXIO, "no such device"},
    {ENODEV, "no such device"},
    {EXDEV, "not on the same device"},
    {EIO, "input/output error"},
    {EINTR, "interrupted"},
    {EEXIST, "file exists"},
    {ENOSPC, "disk full"},
    {EDQUOT, "disk quota exceeded"},
    {EFBIG, "file too large"},
    {EPIPE, "the reader went away"},
    {ENOLCK, "no locks available"},
    {EOPNOTSUPP, "not supported by the file system"},
};

} // namespace

int notRegularFileError(mode_t mode)
{
    if (S_ISREG(mode)) {
        return 0;
    }
    if (S_ISDIR(mode)) {
        return EISDIR;
    }
    if (S_ISSOCK(mode)) {
        return socketFile;
    }
    return S_ISFIFO(mode) ? fifoFile : notRegularFile;
}

const char* systemErrorWords(int error)
{
    for (const ErrorWords& e : errorWords) {
        if (e.error == error) {
            return e.words;
        }
    }
    return nullptr;
}

std::string systemErrorText(int error)
{
    if (const char* words = systemErrorWords(error); words != nullptr) {
        return words;
    }
    // Negative codes are not the system's and 0 is no error, so both skip strerror: -9 gives
    // "system error -9".
    if (error > 0) {
        if (const char* system = std::strerror(error); system != nullptr && *system != '\0') {
            // Copied into the returned string at once, since a later strerror call may overwrite
            // its buffer.
            return system;
        }
    }
    return "system error " + std::to_string(error);
}
