#pragma once
// Counts heap allocations, so a benchmark can report allocations per frame.
// Include it in exactly one file of a benchmark program: it replaces the
// global allocation functions.
#include <atomic>
#include <cstdlib>
#include <new>

/// Heap allocations made by the program so far.
inline std::atomic<long> gAllocations{0};

// GCC cannot see that the deletes below pair with this malloc-based new.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
