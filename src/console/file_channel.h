#pragma once
// The program's single file channel: at most one file open, for reading or
// for writing, by its bare name in the current directory or by a path. Every
// operation first sets errorStatus to 0 and leaves its outcome there: the
// status codes the screens show and test, over the files layer's buffered
// reader and crash-safe replacement, with the system's error beside them.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "common/text_line.h"
#include "files/atomic_replace.h"
#include "files/buffered_reader.h"
#include "files/system_error.h"

// What errorStatus holds after a channel operation: 0, the channel's own
// codes (95 and up), or the DOS error number that stands for a failed system
// call (see the errno table in file_channel.cpp).
namespace fileStatus {
enum Code : std::uint8_t {
    ok = 0,
    fileNotFound = 2,
    pathNotFound = 3,
    tooManyOpenFiles = 4,
    accessDenied = 5,
    invalidHandle = 6,
    insufficientMemory = 8,
    invalidAccess = 12,
    invalidDrive = 15,
    notSameDevice = 17,
    generalFailure = 31,
    fileExists = 80,
    closeWithoutFile = 95,
    lineCut = 96,
    notOpenForWriting = 97,
    notOpenForReading = 98,
    endOfFile = 99,
    alreadyOpen = 254,
    diskFull = 255,
};
} // namespace fileStatus

enum class FileMode : std::uint8_t { closed, reading, writing };

// Longest path kept for a file the program finds by itself (the documents'
// folders, a report in another folder).
constexpr std::size_t channelPathBytes = 4096;

struct FileChannel {
    // The program's status byte; it must outlive the channel.
    std::uint8_t* errorStatus = nullptr;
    FileMode fileMode = FileMode::closed;
    // Reads go through the reader's buffer, a system call per block: readers
    // that take a byte or a line at a time, and the line reader that scans
    // the block itself (console/line_reader.h). Its stopRequested, once it says
    // yes, fails every read at once as interrupted.
    BufferedReader reader{};
    // A save is a crash-safe replacement of the file (files/atomic_replace.h):
    // the old file stays whole until closeFile has the new one safely there.
    FileReplacement save{};
    std::uint8_t writeFailure = 0; // first failing status of this save; 0 while all is well
    // The system's own error (errno) behind the first failing step of the
    // last save: the create, a write, the flush, the close or the rename.
    // Kept after the close, so the caller can say why; 0 when the save went
    // through.
    int saveError = 0;
    // How the last save ended: whether the file now holds the new bytes
    // (perhaps not yet on disk), its old ones, or, where a write in place
    // could not be undone, what it holds.
    ReplaceOutcome lastSave{};
    // The system's error (errno) behind the status of the last operation; 0
    // where its status is no failed system call (the end of a file, a cut
    // line, a channel already open, a file that is not a regular one).
    int systemError = 0;
    // The system's error (errno) behind the last failed open or read, kept
    // after the close (notRegularFile for a file that is not a regular one),
    // so a caller can say why a file could not be read; 0 when it could.
    int readError = 0;
    // The last byte read was the carriage return that ended a text line: a
    // line feed right after it is the rest of that CR LF, not an empty line.
    bool afterCarriageReturn = false;
};

// The outcome of the last operation: its status code, as the screens show
// and test it, and the system's error beside it, which says more.
struct ChannelStatus {
    std::uint8_t code = fileStatus::ok;
    int systemError = 0;
};
ChannelStatus channelStatus(const FileChannel& channel);

void openForReading(FileChannel& channel, const TextLine& name);
// Opens a file by a path of any length (documents found outside the current
// directory); otherwise exactly like openForReading.
void openPathForReading(FileChannel& channel, const char* path);
// Writes to a temporary file beside `path`, whose name nobody can guess;
// closeFile flushes it to disk and renames it over `path`, with the old
// file's owner, group and mode. A failure anywhere leaves the old file as it
// was and no temporary file; those that dead processes left go at the next
// save. A symbolic link is followed only as the kernel lets this user open
// it (its link protection included), and the file it leads to is written
// over in place, as is a file with other hard links or an owner this process
// may not set: from a complete copy, in one write, the old bytes put back if
// it comes short. Only regular files are written. A target without any
// write permission bit is read-only for every user, root included: the
// create fails with 5, as permission denied (EACCES in saveError). The path
// may be of any length and lead through other directories (the command
// line's table file).
void createPathForWriting(FileChannel& channel, const char* path);
void writeBytes(FileChannel& channel, const void* source, std::size_t count);
// The bytes read ahead and not yet taken, refilled by one read(2) when none
// are left. Empty at the end of the file (status 99) or when the read failed
// or was stopped (its code; readError says why). Valid until the next read.
std::span<const unsigned char> bufferedBytes(FileChannel& channel);
// Takes the first `count` bytes of bufferedBytes as read.
void takeBuffered(FileChannel& channel, std::size_t count);
// One line: it ends at a carriage return, a line feed or a zero byte, none of
// them kept. The line feed of a CR LF is skipped at the start of the next
// line and counted there, so such a line holds at most 79 characters.
void readTextLine(FileChannel& channel, TextLine& destination);
// Closes the channel. For a save, a failure while writing, flushing or
// renaming discards the temporary file and leaves its code; the channel is
// closed either way, since the descriptor is gone once close(2) is called.
void closeFile(FileChannel& channel);

// The last save put the new bytes in the file, flushed to disk or not.
bool saveLanded(const FileChannel& channel);
// Why the last save failed, or why its bytes may not be on disk yet, in
// words: the system's error, or the owner of a link that was not followed.
std::string saveFailureText(const FileChannel& channel);
