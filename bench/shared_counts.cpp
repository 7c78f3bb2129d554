/*
 * Makes a temporary file the size of one AllocCounts and maps it shared, so that counts written by
 * another process mapping the same path are read here.
 */
#include "shared_counts.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>

namespace bench {

SharedCounts::SharedCounts()
{
    char pattern[] = "/tmp/pbond-alloc-XXXXXX";
    const int fd = ::mkstemp(pattern);
    if (fd < 0) {
        return;
    }
    path_ = pattern;
    // A new file is empty, and touching a mapping of it would raise SIGBUS; the added bytes read
    // as zero.
    if (::ftruncate(fd, sizeof(AllocCounts)) == 0) {
        void* p = ::mmap(nullptr, sizeof(AllocCounts), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        if (p != MAP_FAILED) {
            counts_ = static_cast<AllocCounts*>(p);
        }
    }
    ::close(fd);
}

SharedCounts::~SharedCounts()
{
    if (counts_ != nullptr) {
        ::munmap(counts_, sizeof(AllocCounts));
    }
    if (!path_.empty()) {
        ::unlink(path_.c_str());
    }
}

} // namespace bench
