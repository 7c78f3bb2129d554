#pragma once
// The working directory of one run: the shipped documents and examples, a
// full accuracy table of figures in place of the shipped stand-in, and a
// market table with figures of its own when the examples bring none.

#include <string>

namespace bench {

// Makes a fresh directory under the system's temporary one; empty on failure.
std::string makeRunDirectory(const std::string& dataDirectory, const std::string& examplesDirectory);
void removeRunDirectory(const std::string& directory);

} // namespace bench
