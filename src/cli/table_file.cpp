/*
 * Reads, checks and writes the files a command is given, and words each refusal as a message for
 * the caller. Tables go through the FileChannel and the market code, while CSV text is read here
 * block by block from a descriptor. Where a path may be "-", that case is settled first and no
 * file is opened for it. The checks on replacing a table and on clashing outputs only give an
 * answer, so they have to be asked before the writing starts.
 */
#include "cli/table_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <istream>
#include <iterator>
#include <ostream>

#include "market/table_lock.h"
#include "market/table_store.h"

namespace {

// An open file, closed when it goes.
struct OpenFile {
    int fd = -1;
    // Closes on every way out of the function that holds it; the -1 of a failed open is left
    // alone.
    ~OpenFile()
    {
        if (fd >= 0) {
            ::close(fd);
        }
    }
};

// "pbond.dat not found in /home/me/bonds: ..." with how to make one.
std::string missingTable(const std::string& path)
{
    const std::string folder = folderOf(path);
    char real[PATH_MAX];
    if (::realpath(folder.c_str(), real) == nullptr) {
        return path + " not found: there is no folder " + folder;
    }
    // The bare default name gets the hint with the menu choice; another path gets a command that
    // repeats the path, so that the new table lands where this command looked.
    if (path == marketFileName) {
        return path + " not found in " + real + ": run pbond and choose 2, or pbond import";
    }
    return path + " not found in " + real + ": make one with pbond import --table " + path;
}

// Why the table at `path` could not be loaded, naming the path as given.
std::string loadProblem(const std::string& path, const TableLoad& load)
{
    switch (load.fault) {
    case TableFault::none:
        return {};
    case TableFault::missing:
        return missingTable(path);
    case TableFault::unreadable:
        if (load.systemError == EISDIR) {
            return path + " is a folder, not a pbond table";
        }
        // Tested ahead of the general case, so that these three get a plain sentence and not the
        // text of a system error.
        if (load.systemError == notRegularFile || load.systemError == fifoFile || load.systemError == socketFile) {
            return path + " is not a regular file, so not a pbond table";
        }
        return path + " cannot be read: " + systemErrorText(load.systemError);
    case TableFault::wrongSize:
        return path + " is not a pbond table (" + std::to_string(load.bytes) + " bytes; a table is " +
               std::to_string(marketImageBytes) + ")";
    }
    // Reached only by a value outside the enumerators, as each case above returns.
    return {};
}

} // namespace

bool isStandardStream(const std::string& path)
{
    return path == "-";
}

// A load from a file always sets `message`, to empty when it succeeds; a good table from standard
// input leaves it as it was.
bool readTableFile(FileChannel& files, const std::string& path, std::istream& in, MarketTable& table,
                   std::string& message)
{
    if (isStandardStream(path)) {
        // No more than a table and one byte: what is longer is no table,
        // however long it goes on.
        MarketImage image{};
        char bytes[marketImageBytes + 1];
        in.read(bytes, sizeof bytes);
        const std::size_t got = static_cast<std::size_t>(in.gcount());
        // The spare byte tells a longer input from an exact one: 198 bytes are accepted, 120 are
        // reported as 120, and 199 as "more than 198", since the rest was not counted.
        if (got != image.size()) {
            message = "standard input is not a pbond table (" +
                      (got > image.size() ? "more than " + std::to_string(image.size()) : std::to_string(got)) +
                      " bytes; a table is " + std::to_string(image.size()) + ")";
            return false;
        }
        std::memcpy(image.data(), bytes, image.size());
        readMarketTableImage(image, table);
        return true;
    }
    const TableLoad load = loadMarketTable(files, table, path.c_str());
    message = loadProblem(path, load);
    return load.loaded();
}

bool mayReplaceTable(FileChannel& files, const std::string& path, MarketTable* table, std::string& message)
{
    if (isStandardStream(path)) {
        return true;
    }
    // Gives the load somewhere to put the table when the caller wants only the answer.
    MarketTable found;
    const TableLoad load = loadMarketTable(files, table != nullptr ? *table : found, path.c_str());
    if (load.fault == TableFault::missing) {
        return true;
    }
    if (!load.loaded()) {
        message = loadProblem(path, load) + ": not replaced";
        return false;
    }
    return true;
}

bool writeTableFile(FileChannel& files, const std::string& path, const MarketTable& table, std::ostream& out,
                    std::string& message)
{
    if (isStandardStream(path)) {
        const MarketImage image = marketTableImage(table);
        out.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
        return true; // whether it arrived is the output's check
    }
    // The reason for a failure is kept in `files`, not returned, so it is fetched before the
    // channel is used again.
    if (!saveMarketTable(files, table, path.c_str())) {
        message = path + " not saved: " + std::string(saveFailureReason(files).view());
        return false;
    }
    if (files.lastSave.result == ReplaceResult::notDurable) {
        message = path + " saved but may not be on disk yet: " + std::string(saveFailureReason(files).view());
    }
    return true;
}

// Opens the file afresh and names the first obstacle it meets, so the answer describes the file as
// it is now. When nothing stands in the way, all that is left to say is that the read failed.
std::string unreadableReason(const std::string& path)
{
    OpenFile file;
    // Without O_NONBLOCK, opening a FIFO that has no writer would wait for one. O_NOCTTY keeps a
    // terminal from becoming the controlling one.
    file.fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (file.fd < 0) {
        return errno == ENOENT ? "no such file" : systemErrorText(errno);
    }
    struct stat st {};
    if (::fstat(file.fd, &st) != 0) {
        return systemErrorText(errno);
    }
    // A folder can be opened for reading, so it shows up here and not as an error of open.
    if (S_ISDIR(st.st_mode)) {
        return "a folder, not a file";
    }
    if (S_ISFIFO(st.st_mode)) {
        return "a FIFO, not a regular file";
    }
    if (!S_ISREG(st.st_mode)) {
        return "not a regular file";
    }
    return "the read failed";
}

// `text` is emptied first but may hold part of the input after a refusal, so use it only when the
// result is true.
bool readTextFile(const std::string& path, std::istream& in, std::size_t limit, std::string& text, std::string& message)
{
    text.clear();
    if (isStandardStream(path)) {
        char buffer[4096];
        // The last, short block makes read fail yet still carries bytes, which gcount shows. For
        // 5000 bytes the blocks are 4096 and 904, and the third read, with 0, ends the loop.
        while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
            text.append(buffer, static_cast<std::size_t>(in.gcount()));
            if (text.size() > limit) {
                message = "standard input is larger than any table's CSV (over " + std::to_string(limit) + " bytes)";
                return false;
            }
        }
        return true;
    }
    OpenFile file;
    file.fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    struct stat st {};
    if (file.fd < 0 || ::fstat(file.fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        message = path + " cannot be read: " + unreadableReason(path);
        return false;
    }
    // Refuses by the stated size before anything is read. The loop below checks again, because a
    // file can grow meanwhile or hold more than its stated size.
    if (static_cast<std::size_t>(st.st_size) > limit) {
        message = path + " is larger than any table's CSV (" + std::to_string(st.st_size) + " bytes)";
        return false;
    }
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(file.fd, buffer, sizeof buffer);
        // A signal cut the read short before any byte came, so it is tried again.
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            message = path + " cannot be read: " + systemErrorText(errno);
            return false;
        }
        if (n == 0) {
            return true;
        }
        text.append(buffer, static_cast<std::size_t>(n));
        if (text.size() > limit) {
            message = path + " is larger than any table's CSV (over " + std::to_string(limit) + " bytes)";
            return false;
        }
    }
}

namespace {

// What names one file: its device and inode where it is there, else the
// real path of its folder with its own name (two names of one file that is
// not there yet still match).
struct FileIdentity {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    std::string name;
    // Inode numbers are unique only within a device, so both must match. A file that is there
    // never equals one that is not.
    bool operator==(const FileIdentity& o) const
    {
        return exists == o.exists && (exists ? device == o.device && inode == o.inode : name == o.name);
    }
};

FileIdentity identityOf(const std::string& path)
{
    FileIdentity id;
    struct stat st {};
    // stat follows symbolic links, so a link and its target get one identity, as do two hard
    // links.
    if (::stat(path.c_str(), &st) == 0) {
        id.exists = true;
        id.device = st.st_dev;
        id.inode = st.st_ino;
        return id;
    }
    char real[PATH_MAX];
    const std::string folder = folderOf(path);
    const std::size_t slash = path.find_last_of('/');
    // With out/a.csv not there yet, "out/a.csv" and "./out/a.csv" both come to the real path of
    // out plus "/a.csv". A folder that cannot be resolved stays as given.
    id.name = (::realpath(folder.c_str(), real) != nullptr ? std::string(real) : folder) + "/" +
              (slash == std::string::npos ? path : path.substr(slash + 1));
    return id;
}

} // namespace

std::string outputTargetsRefusal(const std::vector<OutputTarget>& outputs, const std::vector<std::string>& tables)
{
    // Points into `outputs`, which outlives it. Each output is compared with the earlier ones
    // only, so a message names the later of the two first.
    std::vector<std::pair<const OutputTarget*, FileIdentity>> seen;
    for (const OutputTarget& output : outputs) {
        if (isStandardStream(output.path)) {
            continue;
        }
        const FileIdentity id = identityOf(output.path);
        const std::string what = std::string(output.option) + " " + output.path;
        for (const std::string& table : tables) {
            if (!isStandardStream(table) && identityOf(table) == id) {
                return what + ": that is the table " + table + "; name another file";
            }
        }
        struct stat st {};
        // The size alone decides, so this also covers a table that is not among `tables`.
        if (id.exists && ::stat(output.path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
            static_cast<std::size_t>(st.st_size) == marketImageBytes) {
            return what + ": that file holds a pbond table (" + std::to_string(marketImageBytes) +
                   " bytes); name another file";
        }
        for (const auto& [other, otherId] : seen) {
            if (otherId == id) {
                return what + ": the same file as " + other->option + " " + other->path + "; name two files";
            }
        }
        seen.emplace_back(&output, id);
    }
    return {};
}

// "reports" and "reports/" give the same path, and an empty folder gives the bare name, not one
// under the root.
std::string inFolder(const std::string& folder, const std::string& name)
{
    if (folder.empty()) {
        return name;
    }
    return folder + (folder.ends_with('/') ? "" : "/") + name;
}
