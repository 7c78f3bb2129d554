/*
 * Creates, writes and closes through the channel, and asks whether the save landed only after the
 * close.
 */
#include "series/output_file.h"

std::string writeOutputFile(FileChannel& files, const std::string& path, std::string_view text)
{
    createPathForWriting(files, path.c_str());
    writeBytes(files, text.data(), text.size());
    closeFile(files);
    return saveLanded(files) ? std::string() : saveFailureText(files);
}
