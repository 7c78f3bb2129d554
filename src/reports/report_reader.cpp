#include "reports/report_reader.h"

#include <cstdio>
#include <cstring>
#include <string_view>

#include "console/line_reader.h"

namespace {

std::size_t find(std::string_view bytes, std::string_view word)
{
    if (word.empty()) {
        return std::string_view::npos;
    }
    const void* at = memmem(bytes.data(), bytes.size(), word.data(), word.size());
    return at == nullptr ? std::string_view::npos
                         : static_cast<std::size_t>(static_cast<const char*>(at) - bytes.data());
}

// Where the first line that could match starts: lines with no zero byte
// (which the kept line leaves out, so the bytes around it meet) and neither
// word anywhere in them cannot, and are skipped whole. 0 when the first line
// of the block must be read.
std::size_t firstLineToRead(std::string_view bytes, std::string_view word, std::string_view noted)
{
    std::size_t first = bytes.size();
    if (const void* zero = std::memchr(bytes.data(), '\0', bytes.size())) {
        first = static_cast<std::size_t>(static_cast<const char*>(zero) - bytes.data());
    }
    const std::size_t w = find(bytes.substr(0, first), word);
    if (w != std::string_view::npos) {
        first = w;
    }
    const std::size_t n = find(bytes.substr(0, first), noted);
    if (n != std::string_view::npos) {
        first = n;
    }
    const void* lineFeed = memrchr(bytes.data(), '\n', first);
    return lineFeed == nullptr ? 0 : static_cast<std::size_t>(static_cast<const char*>(lineFeed) - bytes.data()) + 1;
}

} // namespace

void openReportFile(FileChannel& files, ReportState& reports, const TextLine& name, const char* folder)
{
    reports.reportFileName = name;
    reports.bytesRead = 0;
    reports.tooLarge = false;
    if (folder == nullptr) {
        openForReading(files, name);
        return;
    }
    char path[channelPathBytes];
    if (std::snprintf(path, sizeof path, "%s/%.*s", folder, static_cast<int>(name.size()), name.data()) >=
        static_cast<int>(sizeof path)) {
        path[0] = '\0'; // too long to exist: the read says it cannot
    }
    openPathForReading(files, path);
}

void closeReportFile(FileChannel& files)
{
    closeFile(files);
}

bool findReportLine(FileChannel& files, ReportState& reports, const TextLine& keyword)
{
    LineReader reader{reports.fileLimit, reports.bytesRead};
    TextLine& line = reports.reportLine;
    const std::string_view word = keyword.view();
    line.clear();
    // Every call starts where the last one ended, after a line feed.
    bool atLineStart = true;
    for (;;) {
        const std::string_view noted =
            reports.notedKeyword != nullptr && !reports.lineNoted ? reports.notedKeyword : std::string_view();
        const LinePiece block = peekBlock(files, reader);
        if (block.stop != LineStop::more) {
            reports.bytesRead = reader.bytesRead;
            if (block.stop == LineStop::tooLarge) {
                reports.tooLarge = true;
                reports.fileBytes = files.reader.openedBytes;
            }
            return false;
        }
        const std::string_view bytes = block.bytes;
        if (atLineStart) {
            if (const std::size_t skip = firstLineToRead(bytes, word, noted); skip > 0) {
                skipBytes(files, reader, skip);
                continue;
            }
        }
        // Only the first 80 characters are kept, the line end among them
        // when it fits; a zero byte never enters the line.
        std::size_t i = 0;
        bool lineEnded = false;
        while (i < bytes.size() && line.size() < TextLine::capacity && !lineEnded) {
            const char c = bytes[i++];
            if (c != '\0') {
                line.push(c);
            }
            lineEnded = c == '\n';
        }
        if (!lineEnded && i < bytes.size()) {
            const void* lineFeed = std::memchr(bytes.data() + i, '\n', bytes.size() - i);
            lineEnded = lineFeed != nullptr;
            i = lineEnded ? static_cast<std::size_t>(static_cast<const char*>(lineFeed) - bytes.data()) + 1
                          : bytes.size();
        }
        skipBytes(files, reader, i);
        atLineStart = lineEnded;
        if (!lineEnded) {
            continue;
        }
        if (!noted.empty() && line.contains(noted)) {
            reports.notedLine = line;
            reports.lineNoted = true;
        }
        if (line.contains(word)) {
            reports.bytesRead = reader.bytesRead;
            return true;
        }
        line.clear();
    }
}
