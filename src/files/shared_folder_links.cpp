#include "files/shared_folder_links.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

#include "files/path_parts.h"
#include "files/system_error.h"

namespace {

// The most links the kernel follows for one name.
constexpr int maxLinks = 40;

} // namespace

int sharedFolderLinkRefusal(const char* path, uid_t& owner)
{
    // The names are built in fixed buffers: a read's open allocates nothing.
    // A name too long for the system is no link the kernel would follow.
    char at[PATH_MAX];
    const std::size_t length = std::strlen(path);
    if (length >= sizeof at) {
        return 0;
    }
    std::memcpy(at, path, length + 1);
    for (int hop = 0; hop <= maxLinks; ++hop) {
        struct stat link {};
        if (::lstat(at, &link) != 0 || !S_ISLNK(link.st_mode)) {
            return 0; // no link here: whatever else is wrong, the open says
        }
        const std::string_view folderPart = folderPartOf(at);
        char folder[PATH_MAX];
        std::memcpy(folder, folderPart.data(), folderPart.size());
        folder[folderPart.size()] = '\0';
        struct stat dir {};
        if (::stat(folder, &dir) == 0 && (dir.st_mode & S_ISVTX) != 0 && (dir.st_mode & S_IWOTH) != 0 &&
            link.st_uid != ::geteuid() && link.st_uid != dir.st_uid) {
            owner = link.st_uid;
            return untrustedLink;
        }
        char target[PATH_MAX];
        const ssize_t n = ::readlink(at, target, sizeof target - 1);
        if (n < 0) {
            return 0;
        }
        target[n] = '\0';
        // The next name: the link's target, from the link's folder where it
        // is relative.
        const auto targetLength = static_cast<std::size_t>(n);
        if (target[0] == '/') {
            std::memcpy(at, target, targetLength + 1);
        } else if (folderPart.size() + 1 + targetLength >= sizeof at) {
            return 0;
        } else {
            std::memcpy(at, folder, folderPart.size());
            at[folderPart.size()] = '/';
            std::memcpy(at + folderPart.size() + 1, target, targetLength + 1);
        }
    }
    return ELOOP;
}
