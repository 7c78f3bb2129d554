#pragma once
// A fixed number of bytes, all zero at first, in pages of their own that the
// kernel hands out zero-filled: none of them is resident until it is written.
// The graphics mode's pixel plane is one: a program that never enters
// graphics mode never pays for it. Made once, with its owner; copies are
// deep, as a std::array's are.

#include <sys/mman.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <new>

template <std::size_t N>
class ZeroedPages {
public:
    using value_type = std::uint8_t;
    using iterator = std::uint8_t*;
    using const_iterator = const std::uint8_t*;

    ZeroedPages() : bytes_(map()) {}
    ZeroedPages(const ZeroedPages& other) : bytes_(map()) { std::copy(other.begin(), other.end(), bytes_); }
    ZeroedPages& operator=(const ZeroedPages& other)
    {
        std::copy(other.begin(), other.end(), bytes_);
        return *this;
    }
    ~ZeroedPages() { munmap(bytes_, N); }

    static constexpr std::size_t size() { return N; }
    std::uint8_t* data() { return bytes_; }
    const std::uint8_t* data() const { return bytes_; }
    iterator begin() { return bytes_; }
    iterator end() { return bytes_ + N; }
    const_iterator begin() const { return bytes_; }
    const_iterator end() const { return bytes_ + N; }
    std::uint8_t& operator[](std::size_t i) { return bytes_[i]; }
    const std::uint8_t& operator[](std::size_t i) const { return bytes_[i]; }
    void fill(std::uint8_t value) { std::fill(begin(), end(), value); }

    friend bool operator==(const ZeroedPages& a, const ZeroedPages& b) { return std::equal(a.begin(), a.end(), b.begin()); }

private:
    static std::uint8_t* map()
    {
        void* const pages = mmap(nullptr, N, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (pages == MAP_FAILED) {
            throw std::bad_alloc();
        }
        return static_cast<std::uint8_t*>(pages);
    }

    std::uint8_t* bytes_;
};
