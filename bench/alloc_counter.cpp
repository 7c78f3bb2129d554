// Linked into pbond_bench only: replaces the global operator new and the C
// allocation functions with counting ones that hand on to glibc. When
// PBOND_ALLOC_COUNTS names a file the benchmark made, the counts live in that
// file, mapped shared, so the benchmark reads them after every key.
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <new>

#include "alloc_counts.h"

extern "C" {
// These are glibc's own entry points. Calling them instead of malloc keeps the replacements below
// from calling themselves, and keeps one operator new from also being counted as a malloc.
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* pointer, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* pointer);
}

namespace {

// Counters for a process with no shared file; they are also in use while theCounts is still
// opening one.
bench::AllocCounts localCounts{};
// Null until the first counted call, then one of the two sets of counters, so later calls cost one
// test.
bench::AllocCounts* counts = nullptr;

// Maps the shared file on first use; allocation can start before any static
// constructor of ours has run. Nothing in here allocates.
bench::AllocCounts& theCounts()
{
    if (counts != nullptr) {
        return *counts;
    }
    // Set before anything else is tried: each early return below then leaves working counters, and
    // a failed open or mapping is not tried again on the next allocation.
    counts = &localCounts;
    const char* path = std::getenv(bench::allocCountsVariable);
    if (path == nullptr) {
        return *counts;
    }
    const int fd = ::open(path, O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        return *counts;
    }
    // The mapping outlives the descriptor, so the file can be closed at once. The file must
    // already be as long as AllocCounts, since nothing here extends it.
    void* mapped = ::mmap(nullptr, sizeof(bench::AllocCounts), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    ::close(fd);
    if (mapped != MAP_FAILED) {
        auto* shared = static_cast<bench::AllocCounts*>(mapped);
        // Carries over what was counted locally and replaces whatever totals the file held before.
        shared->news.store(localCounts.news.load());
        shared->mallocs.store(localCounts.mallocs.load());
        shared->bytes.store(localCounts.bytes.load());
        // Written only when the mapping worked, so a file this process could not map does not get
        // the mark from it.
        shared->magic = bench::allocCountsMagic;
        counts = shared;
    }
    return *counts;
}

// Relaxed order is enough because each counter is a plain total and no other data is published
// through it.
void countNew(std::size_t size)
{
    bench::AllocCounts& c = theCounts();
    c.news.fetch_add(1, std::memory_order_relaxed);
    c.bytes.fetch_add(size, std::memory_order_relaxed);
}

void countMalloc(std::size_t size)
{
    bench::AllocCounts& c = theCounts();
    c.mallocs.fetch_add(1, std::memory_order_relaxed);
    c.bytes.fetch_add(size, std::memory_order_relaxed);
}

void* newMemory(std::size_t size, std::size_t alignment)
{
    // Counted before a size of 0 is raised to 1, so new of zero bytes adds one call and no bytes.
    // Requests that then fail are counted too.
    countNew(size);
    // operator new must give a non-null pointer even for zero bytes, which malloc(0) does not
    // promise.
    if (size == 0) {
        size = 1;
    }
    // The forms without an alignment pass 0 and so take the malloc branch; an alignment of 64,
    // above that of max_align_t, goes to memalign.
    return alignment <= alignof(std::max_align_t) ? __libc_malloc(size) : __libc_memalign(alignment, size);
}

// Turns null into bad_alloc for the throwing forms; the nothrow forms call newMemory directly and
// hand the null back.
void* newOrThrow(std::size_t size, std::size_t alignment)
{
    void* p = newMemory(size, alignment);
    if (p == nullptr) {
        throw std::bad_alloc();
    }
    return p;
}

} // namespace

extern "C" {
void* malloc(std::size_t size)
{
    countMalloc(size);
    return __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size)
{
    countMalloc(count * size);
    return __libc_calloc(count, size);
}

void* realloc(void* pointer, std::size_t size)
{
    // Counts the whole new size, not the growth: going from 100 to 150 bytes adds 150.
    countMalloc(size);
    return __libc_realloc(pointer, size);
}
}

void* operator new(std::size_t size)
{
    return newOrThrow(size, 0);
}
void* operator new[](std::size_t size)
{
    return newOrThrow(size, 0);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return newMemory(size, 0);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return newMemory(size, 0);
}
void* operator new(std::size_t size, std::align_val_t a)
{
    return newOrThrow(size, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t size, std::align_val_t a)
{
    return newOrThrow(size, static_cast<std::size_t>(a));
}
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept
{
    return newMemory(size, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept
{
    return newMemory(size, static_cast<std::size_t>(a));
}

void operator delete(void* p) noexcept
{
    // glibc frees blocks from malloc and memalign alike, so every delete form can ignore its size
    // and alignment arguments.
    __libc_free(p);
}
void operator delete[](void* p) noexcept
{
    __libc_free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    __libc_free(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    __libc_free(p);
}
void operator delete(void* p, std::align_val_t) noexcept
{
    __libc_free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept
{
    __libc_free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept
{
    __libc_free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept
{
    __libc_free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept
{
    __libc_free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    __libc_free(p);
}
