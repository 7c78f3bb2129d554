#pragma once
// The counters that pbond_bench keeps in a file both processes map, so the
// benchmark can read them between keys without any help from the program.

#include <atomic>
#include <cstdint>

namespace bench {

constexpr const char* allocCountsVariable = "PBOND_ALLOC_COUNTS";
constexpr std::uint64_t allocCountsMagic = 0x70626f6e64616c63; // "pbondalc"

struct AllocCounts {
    std::uint64_t magic;
    std::atomic<std::uint64_t> news;    // calls of any global operator new
    std::atomic<std::uint64_t> mallocs; // calls of malloc, calloc and realloc
    std::atomic<std::uint64_t> bytes;   // bytes asked for by both
};

static_assert(std::atomic<std::uint64_t>::is_always_lock_free);

} // namespace bench
