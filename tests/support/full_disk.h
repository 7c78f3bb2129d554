#pragma once
// A disk of its own for the tests of a save that finds no room: a 64 KiB
// tmpfs, and a file that takes every block left on it.

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <string>

// False where mounting is not allowed (errno says why).
inline bool mountSmallDisk(const std::string& mountPoint)
{
    return mount("pbond-full", mountPoint.c_str(), "tmpfs", 0, "size=64k") == 0;
}

// Writes `path` until the disk takes not one byte more; false when it cannot
// be created.
inline bool fillFreeSpace(const std::string& path)
{
    const int filler = open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (filler < 0) {
        return false;
    }
    const std::string block(4096, 'f');
    while (write(filler, block.data(), block.size()) > 0) {
    }
    while (write(filler, block.data(), 1) > 0) {
    }
    close(filler);
    return true;
}
