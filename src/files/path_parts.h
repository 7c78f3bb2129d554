#pragma once
// The two parts of a path: the folder that holds a file ("." for a bare
// name, "/" for one at the top) and the file's own name.

#include <string>

std::string folderOf(const std::string& path);
std::string baseNameOf(const std::string& path);
