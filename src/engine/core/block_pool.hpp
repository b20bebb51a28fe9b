#pragma once
// Small blocks for what the engine makes and drops many times a frame (tweens,
// coroutine frames, callbacks too big to keep in place): free lists by size,
// filled from the system in chunks and never handed back, so once play has
// reached its working set nothing more is asked of the heap.
//
// Built with NV_PLAIN_POOLS (the sanitizer build sets it) every block is a
// plain new and delete, so the sanitizers see each use after free, double
// free and leak. The engine runs on one thread; the pool is not locked.
#include <cstddef>
#include <new>

namespace nv {

class BlockPool {
public:
    /// What the pool holds now; blocks larger than kLargest are counted apart.
    struct Stats {
        size_t inUse = 0;          ///< blocks handed out and not released
        size_t free = 0;           ///< blocks ready on the free lists
        size_t chunks = 0;         ///< allocations made from the system for the free lists
        size_t largeInUse = 0;     ///< oversized blocks, each its own system allocation
        size_t largeRequests = 0;  ///< oversized blocks asked for since start
    };

    /// Blocks up to this many bytes come from the free lists.
    static constexpr size_t kLargest = 2048;

    /// A block of at least `bytes`, aligned for any standard type; never null (throws std::bad_alloc).
    static void* allocate(size_t bytes);
    /// Gives back a block from allocate(); `bytes` must be the size it was asked for.
    static void release(void* block, size_t bytes) noexcept;
    /// Puts blocks of `bytes` on the free list until `count` are ready there (in one system allocation),
    /// for a known need to come. Nothing for blocks larger than kLargest, or in a plain build.
    static void reserve(size_t bytes, size_t count);
    /// Before play (a level's start): every size class gets free blocks for a quarter more than the most
    /// it ever had in use at once, and each class up to kHeadroomBytes at least kHeadroomBlocks, so that a
    /// volley a little larger than any before, or an effect seen for the first time, takes blocks that
    /// are ready.
    static void keepHeadroom();
    /// Free blocks of the size class of `bytes` (0 in a plain build).
    static size_t freeBlocks(size_t bytes);

    static constexpr size_t kHeadroomBytes = 1024;
    static constexpr size_t kHeadroomBlocks = 8;
    static Stats stats();
    /// True when the pool hands blocks out from its free lists (false in a plain build).
    static bool pooling();
};

/// A standard allocator over BlockPool, for containers and allocate_shared.
template <class T>
struct PoolAllocator {
    using value_type = T;
    PoolAllocator() = default;
    template <class U>
    PoolAllocator(const PoolAllocator<U>&) noexcept {}  // NOLINT: rebinding is implicit by design
    T* allocate(size_t n) {
        static_assert(alignof(T) <= alignof(std::max_align_t), "the pool's blocks have the standard alignment");
        return static_cast<T*>(BlockPool::allocate(n * sizeof(T)));
    }
    void deallocate(T* p, size_t n) noexcept { BlockPool::release(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const PoolAllocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace nv
