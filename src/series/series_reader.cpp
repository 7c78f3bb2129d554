#include "series/series_reader.h"

#include "console/line_reader.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <string_view>

namespace {

// Hands the parser each line of the open file as the shared line reader
// finds it in its block; only a line that runs over the end of a block is
// copied.
std::string feedLines(FileChannel& files, SeriesFileParser& parser)
{
    LineReader reader{static_cast<std::uint64_t>(maxSeriesFileBytes)};
    std::string carried;
    for (;;) {
        const LinePiece piece = nextLinePiece(files, reader);
        switch (piece.stop) {
        case LineStop::more:
            carried.append(piece.bytes);
            continue;
        case LineStop::lineFeed: {
            const std::string_view line = piece.bytes.substr(0, piece.bytes.size() - 1);
            bool taken = false;
            if (carried.empty()) {
                taken = parser.addLine(line);
            } else {
                carried.append(line);
                taken = parser.addLine(carried);
                carried.clear();
            }
            if (!taken) {
                return {};
            }
            continue;
        }
        case LineStop::endOfFile:
            if (!carried.empty()) {
                parser.addLine(carried);
            }
            return {};
        case LineStop::tooLarge:
            return std::to_string(files.reader.openedBytes) + " bytes, more than a series file can be (" +
                   std::to_string(maxSeriesFileBytes) + ")";
        case LineStop::failed:
            return "cannot be read: " + systemErrorText(files.readError);
        }
    }
}

} // namespace

std::string readSeriesFolder(FileChannel& files, const std::string& folder, SeriesSet& set)
{
    struct stat st {};
    if (stat(folder.c_str(), &st) != 0) {
        return folder + ": " + systemErrorText(errno);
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
            return path + ": cannot be read: " + systemErrorText(files.readError);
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
