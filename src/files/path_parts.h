#pragma once
// The two parts of a path: the folder that holds a file ("." for a bare
// name, "/" for one at the top) and the file's own name.

#include <string>
#include <string_view>

std::string folderOf(const std::string& path);

// The same parts as views into `path` (the folder "." or "/" where the path
// has none of its own): nothing is allocated.
std::string_view folderPartOf(std::string_view path);
std::string_view baseNamePartOf(std::string_view path);
