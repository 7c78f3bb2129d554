#pragma once
// Reading a file a block at a time: one read(2) fills a 64 KiB buffer, and
// readers take bytes, lines or whole blocks out of it. Only regular files
// are opened; a FIFO or a device never blocks the open.

#include <cstddef>
#include <cstdint>
#include <span>

struct BufferedReader {
    int descriptor = -1;
    unsigned char buffer[64 * 1024] = {};
    std::size_t from = 0; // the bytes [from, to) are read and not yet taken
    std::size_t to = 0;
    // Asked before every read(2): once it says yes (a stop signal came),
    // reads fail at once as interrupted, so no long read holds a stop up.
    // Null: nothing stops a read.
    bool (*stopRequested)() = nullptr;
    // The file's size as it was when it was opened.
    std::uint64_t openedBytes = 0;
};

// Opens a regular file for reading: 0, or why not (an errno value, EISDIR
// for a directory, or socketFile, fifoFile, notRegularFile, untrustedLink
// for another user's link out of a shared folder).
int openReader(BufferedReader& reader, const char* path);

// The bytes read and not yet taken, after one read(2) when there were none:
// `error` is 0 and the span empty at the end of the file; a failed or
// stopped read gives an empty span and its errno (EINTR for a stop).
std::span<const unsigned char> pendingBytes(BufferedReader& reader, int& error);
// Takes the first `count` bytes of pendingBytes as read.
void takeBytes(BufferedReader& reader, std::size_t count);

// Closes the file: 0, or the system's error (an interrupted close counts as
// done, since the descriptor is gone either way).
int closeReader(BufferedReader& reader);
