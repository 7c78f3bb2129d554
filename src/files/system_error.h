#pragma once
// A system error (an errno value) in plain lower-case words, for every
// message that says why a file could not be read or written. The few
// failures that are no errno of the system's (a file that is no regular
// one, a link pbond will not follow) have negative numbers of their own.

#include <string>
#include <sys/types.h>

// Errors of pbond's own, beside the system's errno values.
constexpr int notRegularFile = -1;  // a device, a FIFO or the like where a file should be
constexpr int untrustedLink = -2;   // another user's link in a folder anyone may write to
constexpr int socketFile = -3;      // a socket where a file should be
constexpr int fifoFile = -4;        // a FIFO (named pipe) where a file should be

// What a file of this mode is where a regular file should be: EISDIR,
// socketFile, fifoFile or notRegularFile; 0 for a regular file.
int notRegularFileError(mode_t mode);

// "permission denied", "disk full", "file too large"... Null for an error
// that has no words of pbond's own.
const char* systemErrorWords(int error);

// Always words: pbond's own, else the system's (strerror), else "system
// error N".
std::string systemErrorText(int error);
