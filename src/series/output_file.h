#pragma once
// Writing a backtest's document or picture: through the file channel's save,
// so an old file is replaced whole or left as it was.

#include <string>
#include <string_view>

#include "console/file_channel.h"

// Returns why the file could not be written, empty when it was.
std::string writeOutputFile(FileChannel& files, const std::string& path, std::string_view text);
