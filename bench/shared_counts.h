#pragma once
// The counters of the counting build, in a temporary file that the benchmark
// and pbond_bench both map: made and mapped here, named to the program by its
// path, and removed when this goes.

#include <cstdint>
#include <string>

#include "alloc_counts.h"

namespace bench {

class SharedCounts {
public:
    SharedCounts();
    ~SharedCounts();
    SharedCounts(const SharedCounts&) = delete;
    SharedCounts& operator=(const SharedCounts&) = delete;

    const std::string& path() const { return path_; }
    // The program has mapped the file and keeps its counts there.
    bool live() const { return counts_ != nullptr && counts_->magic == allocCountsMagic; }
    std::uint64_t news() const { return counts_->news.load(); }
    std::uint64_t mallocs() const { return counts_->mallocs.load(); }

private:
    std::string path_;
    AllocCounts* counts_ = nullptr;
};

} // namespace bench
