#include "files/buffered_reader.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "files/shared_folder_links.h"
#include "files/system_error.h"

int openReader(BufferedReader& reader, const char* path)
{
    // Another user's link out of a shared folder is not followed for reading
    // either, as the kernel's own protection would have it.
    uid_t linkOwner = 0;
    if (const int refused = sharedFolderLinkRefusal(path, linkOwner); refused == untrustedLink) {
        return refused;
    }
    int fd = -1;
    do {
        // O_NONBLOCK keeps a FIFO or a device from blocking the open; it is
        // cleared once the file is known to be regular.
        fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        // A socket cannot be opened at all (ENXIO): say what it is.
        const int error = errno;
        struct stat st {};
        return error == ENXIO && ::stat(path, &st) == 0 && S_ISSOCK(st.st_mode) ? socketFile : error;
    }
    struct stat st {};
    if (const int refused = ::fstat(fd, &st) != 0 ? errno : notRegularFileError(st.st_mode); refused != 0) {
        ::close(fd);
        return refused;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) < 0) {
        const int error = errno;
        ::close(fd);
        return error;
    }
    reader.descriptor = fd;
    reader.openedBytes = static_cast<std::uint64_t>(st.st_size);
    reader.from = 0;
    reader.to = 0;
    return 0;
}

std::span<const unsigned char> pendingBytes(BufferedReader& reader, int& error)
{
    error = 0;
    if (reader.from == reader.to) {
        ssize_t n = 0;
        for (;;) {
            if (reader.stopRequested != nullptr && reader.stopRequested()) {
                error = EINTR;
                return {};
            }
            n = ::read(reader.descriptor, reader.buffer, sizeof reader.buffer);
            if (n >= 0 || errno != EINTR) {
                break;
            }
        }
        if (n < 0) {
            error = errno;
            return {};
        }
        reader.from = 0;
        reader.to = static_cast<std::size_t>(n);
    }
    return {reader.buffer + reader.from, reader.to - reader.from};
}

void takeBytes(BufferedReader& reader, std::size_t count)
{
    const std::size_t available = reader.to - reader.from;
    reader.from += count < available ? count : available;
}

int closeReader(BufferedReader& reader)
{
    const int result = ::close(reader.descriptor);
    const int error = result != 0 && errno != EINTR ? errno : 0;
    reader.descriptor = -1;
    reader.from = 0;
    reader.to = 0;
    return error;
}
