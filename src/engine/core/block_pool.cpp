#include "engine/core/block_pool.hpp"

#include <algorithm>

namespace nv {

namespace {

// Sizes step by the strictest standard alignment, so every block stays aligned for any type.
constexpr size_t kStep = alignof(std::max_align_t);
constexpr size_t kClasses = BlockPool::kLargest / kStep;
// Each refill asks the system for this many bytes (or one block, when larger): a tween or a
// routine frame is a few hundred bytes, so a refill serves dozens of them.
constexpr size_t kChunkBytes = 16 * 1024;

struct FreeBlock {
    FreeBlock* next;
};

struct Pools {
    FreeBlock* heads[kClasses] = {};
    size_t free[kClasses] = {};
    size_t inUse[kClasses] = {};
    size_t peak[kClasses] = {};  // the most blocks of the class in use at once
    BlockPool::Stats stats;
};

// Made on first use and never destroyed: blocks may come back while statics are torn down.
Pools& pools() {
    static Pools* p = new Pools();
    return *p;
}

[[maybe_unused]] size_t classOf(size_t bytes) { return bytes == 0 ? 0 : (bytes - 1) / kStep; }

#ifndef NV_PLAIN_POOLS
void addBlocks(Pools& p, size_t cls, size_t count) {
    const size_t size = (cls + 1) * kStep;
    auto* chunk = static_cast<unsigned char*>(::operator new(size* count));
    ++p.stats.chunks;
    for (size_t i = count; i-- > 0;) {
        auto* b = reinterpret_cast<FreeBlock*>(chunk + i * size);
        b->next = p.heads[cls];
        p.heads[cls] = b;
    }
    p.stats.free += count;
    p.free[cls] += count;
}

void refill(Pools& p, size_t cls) {
    const size_t size = (cls + 1) * kStep;
    addBlocks(p, cls, size >= kChunkBytes ? 1 : kChunkBytes / size);
}

void topUp(Pools& p, size_t cls, size_t count) {
    if (p.free[cls] < count) addBlocks(p, cls, count - p.free[cls]);
}
#endif

}  // namespace

void* BlockPool::allocate(size_t bytes) {
    Pools& p = pools();
#ifndef NV_PLAIN_POOLS
    if (bytes <= kLargest) {
        const size_t cls = classOf(bytes);
        if (!p.heads[cls]) refill(p, cls);
        FreeBlock* b = p.heads[cls];
        p.heads[cls] = b->next;
        --p.stats.free;
        --p.free[cls];
        ++p.stats.inUse;
        if (++p.inUse[cls] > p.peak[cls]) p.peak[cls] = p.inUse[cls];
        return b;
    }
#endif
    void* block = ::operator new(bytes);
    if (bytes <= kLargest) {
        ++p.stats.inUse;
    } else {
        ++p.stats.largeInUse;
        ++p.stats.largeRequests;
    }
    return block;
}

void BlockPool::release(void* block, size_t bytes) noexcept {
    if (!block) return;
    Pools& p = pools();
    if (bytes > kLargest) {
        --p.stats.largeInUse;
        ::operator delete(block);
        return;
    }
    --p.stats.inUse;
#ifdef NV_PLAIN_POOLS
    ::operator delete(block);
#else
    auto* b = static_cast<FreeBlock*>(block);
    const size_t cls = classOf(bytes);
    b->next = p.heads[cls];
    p.heads[cls] = b;
    ++p.stats.free;
    ++p.free[cls];
    --p.inUse[cls];
#endif
}

void BlockPool::reserve([[maybe_unused]] size_t bytes, [[maybe_unused]] size_t count) {
#ifndef NV_PLAIN_POOLS
    if (bytes <= kLargest) topUp(pools(), classOf(bytes), count);
#endif
}

void BlockPool::keepHeadroom() {
#ifndef NV_PLAIN_POOLS
    Pools& p = pools();
    for (size_t cls = 0; cls < kClasses; ++cls) {
        const size_t wanted = p.peak[cls] + p.peak[cls] / 4;
        size_t free = wanted > p.inUse[cls] ? wanted - p.inUse[cls] : 0;
        if ((cls + 1) * kStep <= kHeadroomBytes) free = std::max(free, kHeadroomBlocks);
        topUp(p, cls, free);
    }
#endif
}

size_t BlockPool::freeBlocks([[maybe_unused]] size_t bytes) {
#ifndef NV_PLAIN_POOLS
    if (bytes <= kLargest) return pools().free[classOf(bytes)];
#endif
    return 0;
}

BlockPool::Stats BlockPool::stats() { return pools().stats; }

bool BlockPool::pooling() {
#ifdef NV_PLAIN_POOLS
    return false;
#else
    return true;
#endif
}

}  // namespace nv
