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
    std::string problem;
    // A comment may run past 80 characters (a long folder's name): only its
    // first 80 are read, and none of them count.
    for (;;) {
        TextLine line;
        bool cut = false;
        const LineStop stop = readLine(files, reader, line, cut);
        if (stop == LineStop::failed) {
            problem = "cannot be read: " + reason();
        } else if (stop == LineStop::tooLarge) {
            problem = std::to_string(files.reader.openedBytes) + " bytes, more than a coefficients file can be (" +
                      std::to_string(maxCoefficientsFileBytes) + ")";
        } else if (cut && !line.trimmedLeft().view().starts_with('#')) {
            problem = "line " + std::to_string(lines.size() + 1) + ": longer than 80 characters";
        } else if (stop == LineStop::lineFeed || !line.empty()) {
            lines.emplace_back(line.view());
        }
        if (!problem.empty() || stop != LineStop::lineFeed) {
            break;
        }
    }
    closeFile(files);
    if (problem.empty()) {
        problem = parseCoefficients(lines, models);
    }
    return problem.empty() ? problem : path + ": " + problem;
}
