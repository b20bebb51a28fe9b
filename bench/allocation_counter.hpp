#pragma once
// Counts heap allocations, so a benchmark can report allocations per frame.
// Include it in exactly one file of a benchmark program: it replaces the
// global allocation functions.
//
// To find where a measured frame allocates, run the program with
// NV_ALLOC_TRACE=1: between allocationTrace(true) and allocationTrace(false)
// each allocation prints its size and a stack to stderr (link with
// -rdynamic, as bench/ does, for names; c++filt makes them readable).
#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

/// Heap allocations made by the program so far.
inline std::atomic<long> gAllocations{0};

namespace nv::bench::detail {
inline bool gTraceWanted = std::getenv("NV_ALLOC_TRACE") != nullptr;
inline thread_local bool gTracing = false;
inline thread_local bool gInTrace = false;

inline void traceAllocation(std::size_t n) {
    // backtrace() may allocate the first time it runs; the guard keeps that from recursing.
    gInTrace = true;
    void* frames[32];
    const int depth = backtrace(frames, 32);
    std::fprintf(stderr, "allocation of %zu bytes:\n", n);
    backtrace_symbols_fd(frames, depth, STDERR_FILENO);
    std::fputs("\n", stderr);
    gInTrace = false;
}
}  // namespace nv::bench::detail

/// Starts or stops printing a stack for each allocation (only when NV_ALLOC_TRACE is set).
inline void allocationTrace(bool on) { nv::bench::detail::gTracing = on && nv::bench::detail::gTraceWanted; }

/// Ends the stacks printed so far with a line saying whose they were (only when tracing is wanted).
inline void allocationTraceNote(const char* note) {
    if (nv::bench::detail::gTraceWanted) std::fprintf(stderr, "--- %s\n\n", note);
}

// GCC cannot see that the deletes below pair with this malloc-based new.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (nv::bench::detail::gTracing && !nv::bench::detail::gInTrace) nv::bench::detail::traceAllocation(n);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
