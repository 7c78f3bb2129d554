/*
 * Takes the first "model name" line of /proc/cpuinfo, since the file repeats it for other
 * processors, and compiler and build type from compile-time macros; a missing line or failed uname
 * leaves that field's default.
 */
#include "machine.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <fstream>

namespace bench {

Machine thisMachine()
{
    Machine m;
    std::ifstream info("/proc/cpuinfo");
    for (std::string line; std::getline(info, line);) {
        if (line.rfind("model name", 0) == 0) {
            m.cpu = line.substr(line.find(':') + 2);
            break;
        }
    }
    m.cpus = ::sysconf(_SC_NPROCESSORS_ONLN);
    utsname u{};
    if (::uname(&u) == 0) {
        m.kernel = std::string(u.sysname) + " " + u.release;
    }
    m.compiler = __VERSION__;
    m.build = PBOND_BENCH_BUILD_TYPE;
    return m;
}

} // namespace bench
