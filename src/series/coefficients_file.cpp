/*
 * Gathers a file's lines from the pieces the reader hands out and gives them to parseCoefficients.
 * The first problem ends the reading, and the file is closed before any parsing. models is passed
 * on only after a whole read, so a failed one leaves it as it was.
 */
#include "series/coefficients_file.h"

#include <vector>

#include "console/line_reader.h"
#include "files/system_error.h"

std::string readCoefficientsFile(FileChannel& files, const std::string& path, ModelCoefficients& models)
{
    const auto reason = [&] { return systemErrorText(files.readError); };
    openPathForReading(files, path.c_str());
    if (files.fileMode != FileMode::reading) {
        return path + ": cannot be read: " + reason();
    }
    LineReader reader{maxCoefficientsFileBytes};
    std::vector<std::string> lines;
    std::string line;
    std::string problem;
    for (bool done = false; !done;) {
        const LinePiece piece = nextLinePiece(files, reader);
        switch (piece.stop) {
        case LineStop::more:
            // A piece need not end a line, so its bytes wait here for the rest.
            line.append(piece.bytes);
            break;
        case LineStop::lineFeed:
            line.append(piece.bytes.substr(0, piece.bytes.size() - 1));
            lines.push_back(std::move(line));
            line.clear();
            break;
        case LineStop::endOfFile:
            // A last line without a line feed still counts; after a final line feed there is
            // nothing to add.
            if (!line.empty()) {
                lines.push_back(std::move(line));
            }
            done = true;
            break;
        case LineStop::tooLarge:
            problem = std::to_string(files.reader.openedBytes) + " bytes, more than a coefficients file can be (" +
                      std::to_string(maxCoefficientsFileBytes) + ")";
            done = true;
            break;
        case LineStop::failed:
            problem = "cannot be read: " + reason();
            done = true;
            break;
        }
    }
    closeFile(files);
    if (problem.empty()) {
        problem = parseCoefficients(lines, models);
    }
    return problem.empty() ? problem : path + ": " + problem;
}
