#include "series/series_reader.h"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <string_view>

namespace {

std::string reasonOf(int error)
{
    const char* words = systemErrorWords(error);
    return words != nullptr ? words : std::strerror(error);
}

// Hands the parser each line of the open file, a buffer at a time.
std::string feedLines(FileChannel& files, SeriesFileParser& parser)
{
    std::array<char, 65536> buffer{};
    std::string carried; // a line that runs over the end of a buffer
    for (;;) {
        const ssize_t n = ::read(files.descriptor, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return "cannot be read: " + reasonOf(errno);
        }
        if (n == 0) {
            break;
        }
        std::string_view rest(buffer.data(), static_cast<std::size_t>(n));
        for (std::size_t end; (end = rest.find('\n')) != rest.npos; rest.remove_prefix(end + 1)) {
            bool taken = false;
            if (carried.empty()) {
                taken = parser.addLine(rest.substr(0, end));
            } else {
                carried.append(rest.substr(0, end));
                taken = parser.addLine(carried);
                carried.clear();
            }
            if (!taken) {
                return {};
            }
        }
        carried.append(rest);
    }
    if (!carried.empty()) {
        parser.addLine(carried);
    }
    return {};
}

} // namespace

std::string readSeriesFolder(FileChannel& files, const std::string& folder, SeriesSet& set)
{
    struct stat st {};
    if (stat(folder.c_str(), &st) != 0) {
        return folder + ": " + reasonOf(errno);
    }
    if (!S_ISDIR(st.st_mode)) {
        return folder + ": not a folder";
    }
    MarketTable titles;
    setSeriesTitles(titles);
    for (int s = 1; s <= seriesCount; ++s) {
        const SeriesFileNames& names = seriesFileNames[static_cast<std::size_t>(s)];
        std::string title(titles.seriesTitles[static_cast<std::size_t>(s)].view());
        title.erase(title.find_last_not_of(' ') + 1);
        std::string chosen;
        for (const char* name : {names.ownName, names.publishedName}) {
            if (name == nullptr || stat((folder + "/" + name).c_str(), &st) != 0) {
                continue;
            }
            if (!chosen.empty()) {
                return folder + ": both " + chosen + " and " + name + " hold " + title + "; keep one";
            }
            chosen = name;
        }
        if (chosen.empty()) {
            return folder + ": no file for " + title + " (" + names.ownName +
                   (names.publishedName != nullptr ? std::string(" or ") + names.publishedName : std::string()) + ")";
        }
        const std::string path = folder + "/" + chosen;
        set.fileNames[static_cast<std::size_t>(s)] = chosen;
        openPathForReading(files, path.c_str());
        if (files.fileMode != FileMode::reading) {
            return path + ": cannot be read";
        }
        if (fstat(files.descriptor, &st) == 0 && st.st_size > maxSeriesFileBytes) {
            closeFile(files);
            return path + ": " + std::to_string(st.st_size) + " bytes, more than a series file can be (" +
                   std::to_string(maxSeriesFileBytes) + ")";
        }
        SeriesFileParser parser;
        const std::string problem = feedLines(files, parser);
        closeFile(files);
        if (!problem.empty()) {
            return path + ": " + problem;
        }
        if (!parser.finish()) {
            return path + ": " + describeSeriesFault(parser.fault());
        }
        set.series[static_cast<std::size_t>(s)] = parser.takeObservations();
    }
    return {};
}
