#pragma once
// The machine and build the figures come from, as the report names them:
// the CPU model and how many are online, the kernel, the compiler and the
// build type.

#include <string>

namespace bench {

struct Machine {
    std::string cpu = "unknown";
    long cpus = 0;
    std::string kernel;
    std::string compiler;
    std::string build;
};

Machine thisMachine();

} // namespace bench
