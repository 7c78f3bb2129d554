#include "series/output_file.h"

#include <cstring>

std::string writeOutputFile(FileChannel& files, const std::string& path, std::string_view text)
{
    // As the table's save: it worked when both the create and the close did.
    createPathForWriting(files, path.c_str());
    const bool created = *files.errorStatus == fileStatus::ok;
    writeBytes(files, text.data(), text.size());
    closeFile(files);
    if (created && *files.errorStatus == fileStatus::ok) {
        return {};
    }
    if (const char* words = systemErrorWords(files.saveError); words != nullptr) {
        return words;
    }
    return files.saveError != 0 ? std::strerror(files.saveError) : "cannot be written";
}
