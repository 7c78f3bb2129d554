/*
 * Splits a path at its last slash by text alone, without asking the file system.
 */
#include "files/path_parts.h"

std::string_view folderPartOf(std::string_view path)
{
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string_view::npos) {
        return ".";
    }
    // For "/pbond.dat" the slash is at 0, where substr would give an empty folder.
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string_view baseNamePartOf(std::string_view path)
{
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string folderOf(const std::string& path)
{
    return std::string(folderPartOf(path));
}
