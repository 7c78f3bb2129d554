#pragma once
// Replacing a file whole, so that whatever happens (a full disk, a failing
// flush, a kill at any moment) the file holds either its old bytes or its
// new ones. The new bytes go to a temporary file beside the target, whose
// name nobody can guess; the commit flushes it, renames it over the target
// and flushes the folder. Where a new file could not be the old one (the
// target of a link, a file with other hard links, one whose owner this
// process may not give a new file), the bytes are kept in memory and the
// commit writes them over the file in place, putting the old bytes and the
// old length back, and checking them, when the write fails.
//
//     FileReplacement r;
//     if (const int error = beginReplacement(r, "pbond.dat"); error != 0) ...
//     appendReplacement(r, bytes, count);        // as often as needed
//     const ReplaceOutcome done = commitReplacement(r);
//
// Only regular files are written. A target without any write permission bit
// is read-only for every user, root included (EACCES). A link out of a
// sticky folder anyone may write to is followed only as
// files/shared_folder_links.h allows (untrustedLink, its owner in linkOwner).

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

// The step of a replacement that failed.
enum class ReplaceStep : std::uint8_t {
    none,
    begin,    // the checks, the temporary file's create or the target's open
    write,    // a write of the new bytes
    truncate, // cutting the file in place to its new length
    flush,    // fsync of the file
    close,
    rename,
    folderFlush, // fsync of the folder after the rename
};

enum class ReplaceResult : std::uint8_t {
    replaced,   // the file holds the new bytes, flushed to disk
    notDurable, // the file holds the new bytes, but a late flush failed: they may not be on disk yet
    unchanged,  // the file is as it was (or still missing); no temporary file is left
    damaged,    // a write in place failed and could not be undone: the file holds fileBytes bytes, partly new
};

struct ReplaceOutcome {
    ReplaceResult result = ReplaceResult::unchanged;
    ReplaceStep step = ReplaceStep::none; // the first step that failed
    int error = 0;                        // its system error (errno), or one of files/system_error.h
    std::uint64_t fileBytes = 0;          // damaged: the file's length now
};

// Longest target path taken (ENAMETOOLONG past it), with its closing zero;
// the temporary's name adds its own part.
inline constexpr std::size_t replacementPathBytes = 4096;

// The file the new bytes go to a temporary name beside, written in place,
// or nothing open. The names are kept in fixed buffers, so that a save
// allocates nothing.
struct FileReplacement {
    char target[replacementPathBytes] = {};
    char temporary[replacementPathBytes + 64] = {}; // empty for a write in place
    int descriptor = -1;
    bool inPlace = false;
    std::uint64_t written = 0;
    int appendError = 0; // the first failed append's error: the commit then changes nothing
    std::vector<unsigned char> copy; // in place: every byte, written at the commit
    uid_t linkOwner = 0;             // untrustedLink: the refused link's owner
    // The folder could not be listed, so its leftover temporary files could
    // not be looked for: its error, 0 when it could.
    int listError = 0;
    std::uint32_t count = 0;
};

// Starts replacing `path`, after removing the temporary files that saves of
// this user's processes now dead left beside it. 0, or why not (an errno
// value or one of files/system_error.h); then nothing has changed.
// A file that is not there yet is made with `newMode` (less the umask).
int beginReplacement(FileReplacement& replacement, const char* path, mode_t newMode = 0666);

// The next bytes of the new content: 0, or the error of a write that failed
// (ENOSPC for one that took nothing), after which the replacement takes no
// more and the commit leaves the file as it was.
int appendReplacement(FileReplacement& replacement, const void* bytes, std::size_t count);

// Puts the new content in place (see ReplaceOutcome). Nothing is open after.
ReplaceOutcome commitReplacement(FileReplacement& replacement);

// Gives a replacement up: the file stays as it was, the temporary goes.
void abandonReplacement(FileReplacement& replacement);

// The whole replacement in one call.
ReplaceOutcome replaceFile(const char* path, std::span<const unsigned char> bytes, mode_t newMode = 0666);

// Whether `name` is one of the temporary files a replacement of the file
// `base` makes: "<base>.<process>.<16 hex digits>.tmp", with the process's
// number in `process`.
bool isReplacementTemporary(std::string_view name, std::string_view base, long& process);
