#include "console/file_channel.h"

#include "files/path_parts.h"

#include <cerrno>
#include <cstring>
#include <pwd.h>
#include <sys/stat.h>

namespace {

// The DOS error numbers that stand in for the failures of the system calls.
// Callers only tell 0 from not 0 (the market table load also lets 1 through),
// so the table aims at the nearest DOS meaning, not at exactness.
struct DosCode {
    int error;
    std::uint8_t code;
};
constexpr DosCode dosCodes[] = {
    // 3 when the directory part is missing, see below.
    {ENOENT, fileStatus::fileNotFound},
    {ENOTDIR, fileStatus::pathNotFound},
    {ENAMETOOLONG, fileStatus::pathNotFound},
    {ELOOP, fileStatus::pathNotFound},
    {EMFILE, fileStatus::tooManyOpenFiles},
    {ENFILE, fileStatus::tooManyOpenFiles},
    {EACCES, fileStatus::accessDenied},
    {EPERM, fileStatus::accessDenied},
    {EROFS, fileStatus::accessDenied},
    {EISDIR, fileStatus::accessDenied},
    {ETXTBSY, fileStatus::accessDenied},
    {EBUSY, fileStatus::accessDenied},
    {notRegularFile, fileStatus::accessDenied},
    {untrustedLink, fileStatus::accessDenied},
    {socketFile, fileStatus::accessDenied},
    {fifoFile, fileStatus::accessDenied},
    {EBADF, fileStatus::invalidHandle},
    {ENOMEM, fileStatus::insufficientMemory},
    {EINVAL, fileStatus::invalidAccess},
    {ENXIO, fileStatus::invalidDrive},
    {ENODEV, fileStatus::invalidDrive},
    {EXDEV, fileStatus::notSameDevice},
    {EIO, fileStatus::generalFailure},
    {EINTR, fileStatus::generalFailure},
    {EEXIST, fileStatus::fileExists},
    {ENOSPC, fileStatus::diskFull},
    {EDQUOT, fileStatus::diskFull},
    {EFBIG, fileStatus::diskFull},
};

std::uint8_t dosCodeOf(int error)
{
    for (const DosCode& d : dosCodes) {
        if (d.error == error) {
            return d.code;
        }
    }
    return fileStatus::generalFailure;
}

// The status code, and the system's error behind it (0 where no system call
// failed, or where the failure is pbond's own rule).
void setStatus(FileChannel& c, std::uint8_t code, int error = 0)
{
    *c.errorStatus = code;
    c.systemError = error > 0 ? error : 0;
}

// A failed open of `path`: DOS says "path not found" when the directory
// itself is missing, "file not found" when only the file is.
std::uint8_t openFailureCode(const char* path, int error)
{
    if (error == ENOENT && std::strchr(path, '/') != nullptr) {
        struct stat st {};
        if (stat(folderOf(path).c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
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

void openPath(FileChannel& c, const char* path)
{
    setStatus(c, fileStatus::ok);
    if (c.fileMode != FileMode::closed) {
        setStatus(c, fileStatus::alreadyOpen);
        return;
    }
    c.readError = openReader(c.reader, path);
    if (c.readError != 0) {
        setStatus(c, openFailureCode(path, c.readError), c.readError);
        return;
    }
    c.fileMode = FileMode::reading;
    c.afterCarriageReturn = false;
}

// A read failed with this system error.
void readFailed(FileChannel& c, int error)
{
    c.readError = error;
    setStatus(c, dosCodeOf(error), error);
}

// The first system error of a save is kept, to say why it failed.
void failSaveStep(FileChannel& c, int error, std::uint8_t code)
{
    if (c.saveError == 0) {
        c.saveError = error;
    }
    setStatus(c, code, error);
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

void createPathForWriting(FileChannel& c, const char* path)
{
    setStatus(c, fileStatus::ok);
    if (c.fileMode != FileMode::closed) {
        setStatus(c, fileStatus::alreadyOpen);
        return;
    }
    c.saveError = 0;
    c.writeFailure = 0;
    c.lastSave = {};
    if (const int error = beginReplacement(c.save, path); error != 0) {
        c.lastSave = {ReplaceResult::unchanged, ReplaceStep::begin, error, 0};
        failSaveStep(c, error, openFailureCode(path, error));
        return;
    }
    c.fileMode = FileMode::writing;
}

std::span<const unsigned char> bufferedBytes(FileChannel& c)
{
    if (!startRead(c)) {
        return {};
    }
    int error = 0;
    const std::span<const unsigned char> pending = pendingBytes(c.reader, error);
    if (error != 0) {
        readFailed(c, error);
    } else if (pending.empty()) {
        setStatus(c, fileStatus::endOfFile);
    }
    return pending;
}

void takeBuffered(FileChannel& c, std::size_t count)
{
    takeBytes(c.reader, count);
    c.afterCarriageReturn = false;
}

void writeBytes(FileChannel& c, const void* source, std::size_t count)
{
    setStatus(c, fileStatus::ok);
    if (c.fileMode != FileMode::writing) {
        setStatus(c, fileStatus::notOpenForWriting);
        return;
    }
    if (const int error = appendReplacement(c.save, source, count); error != 0) {
        failSaveStep(c, error, dosCodeOf(error));
        if (c.writeFailure == 0) {
            c.writeFailure = *c.errorStatus;
        }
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
    // The line is scanned where the reader's block holds it, and only the
    // bytes it used are taken: a call per byte into the reader would cost
    // more than the scan itself (a 100,000-line document is read whole).
    // The count takes in every byte read for this line, the skipped line feed
    // included, so a line after a CR LF holds at most 79 characters.
    std::size_t count = 0;
    for (;;) {
        int error = 0;
        const std::span<const unsigned char> block = pendingBytes(c.reader, error);
        if (error != 0) {
            readFailed(c, error);
            return;
        }
        if (block.empty()) {
            setStatus(c, fileStatus::endOfFile);
            return;
        }
        std::size_t used = 0;
        while (used < block.size()) {
            const unsigned char byte = block[used++];
            ++count;
            if (byte == 13) {
                takeBytes(c.reader, used);
                c.afterCarriageReturn = true;
                return;
            }
            // A line feed ends a line too (files written with line feeds
            // alone), except the one that completes the CR LF before it.
            const bool endOfCrLf = byte == 10 && count == 1 && afterCarriageReturn;
            if (byte == 0 || (byte == 10 && !endOfCrLf)) {
                takeBytes(c.reader, used);
                return;
            }
            if (byte != 10) {
                destination.push(static_cast<char>(byte));
            }
            if (count >= TextLine::capacity) {
                takeBytes(c.reader, used);
                setStatus(c, fileStatus::lineCut);
                return;
            }
        }
        takeBytes(c.reader, used);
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
        c.fileMode = FileMode::closed;
        if (const int error = closeReader(c.reader); error != 0) {
            setStatus(c, dosCodeOf(error), error);
        }
        return;
    }
    // A save: nothing replaces the old file unless every byte was taken.
    c.fileMode = FileMode::closed;
    c.lastSave = commitReplacement(c.save);
    if (c.writeFailure != 0) {
        setStatus(c, c.writeFailure, c.saveError);
        return;
    }
    if (c.lastSave.error != 0) {
        failSaveStep(c, c.lastSave.error, dosCodeOf(c.lastSave.error));
    }
}

ChannelStatus channelStatus(const FileChannel& c)
{
    return ChannelStatus{*c.errorStatus, c.systemError};
}

bool saveLanded(const FileChannel& c)
{
    return c.lastSave.result == ReplaceResult::replaced || c.lastSave.result == ReplaceResult::notDurable;
}

std::string saveFailureText(const FileChannel& c)
{
    const int error = c.saveError != 0 ? c.saveError : c.lastSave.error;
    if (error == untrustedLink) {
        const passwd* user = getpwuid(c.save.linkOwner);
        return std::string("a link of ") +
               (user != nullptr ? std::string(user->pw_name) : "user " + std::to_string(c.save.linkOwner)) +
               " in a folder anyone may write to";
    }
    std::string text = systemErrorText(error);
    if (c.lastSave.result == ReplaceResult::damaged) {
        text += "; the file now holds " + std::to_string(c.lastSave.fileBytes) + " bytes, partly new";
    }
    return text;
}
