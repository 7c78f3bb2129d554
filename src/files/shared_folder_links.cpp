#include "files/shared_folder_links.h"

#include <cerrno>
#include <climits>
#include <string>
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
    std::string at = path;
    for (int hop = 0; hop <= maxLinks; ++hop) {
        struct stat link {};
        if (::lstat(at.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) {
            return 0; // no link here: whatever else is wrong, the open says
        }
        const std::string folder = folderOf(at);
        struct stat dir {};
        if (::stat(folder.c_str(), &dir) == 0 && (dir.st_mode & S_ISVTX) != 0 && (dir.st_mode & S_IWOTH) != 0 &&
            link.st_uid != ::geteuid() && link.st_uid != dir.st_uid) {
            owner = link.st_uid;
            return untrustedLink;
        }
        char target[PATH_MAX];
        const ssize_t n = ::readlink(at.c_str(), target, sizeof target - 1);
        if (n < 0) {
            return 0;
        }
        target[n] = '\0';
        at = target[0] == '/' ? std::string(target) : folder + "/" + target;
    }
    return ELOOP;
}
