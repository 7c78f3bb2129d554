#pragma once
// What the fuzz targets share: a private working directory, made once per
// process, where each input is written as the files the program reads.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace fuzzing {

// Stops the run with a crash the fuzzer records, for a broken invariant.
inline void require(bool holds, const char* what)
{
    if (!holds) {
        std::fprintf(stderr, "invariant broken: %s\n", what);
        std::abort();
    }
}

// Changes into a fresh directory under TMPDIR on the first call.
inline void enterScratchDirectory()
{
    static bool entered = false;
    if (entered) {
        return;
    }
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base != nullptr ? base : "/tmp") + "/pbond-fuzz-XXXXXX";
    require(mkdtemp(pattern.data()) != nullptr, "scratch directory");
    require(chdir(pattern.c_str()) == 0, "enter scratch directory");
    entered = true;
}

inline void writeFile(const char* name, const std::uint8_t* data, std::size_t size)
{
    const int fd = ::open(name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    require(fd >= 0, "create input file");
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, size - done);
        require(n > 0, "write input file");
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
}

inline void removeFile(const char* name)
{
    ::unlink(name);
}

} // namespace fuzzing
