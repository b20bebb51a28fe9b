#include "engine/core/block_pool.hpp"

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
    BlockPool::Stats stats;
};

// Made on first use and never destroyed: blocks may come back while statics are torn down.
Pools& pools() {
    static Pools* p = new Pools();
    return *p;
}

[[maybe_unused]] size_t classOf(size_t bytes) { return bytes == 0 ? 0 : (bytes - 1) / kStep; }

#ifndef NV_PLAIN_POOLS
void refill(Pools& p, size_t cls) {
    const size_t size = (cls + 1) * kStep;
    const size_t count = size >= kChunkBytes ? 1 : kChunkBytes / size;
    auto* chunk = static_cast<unsigned char*>(::operator new(size* count));
    ++p.stats.chunks;
    for (size_t i = count; i-- > 0;) {
        auto* b = reinterpret_cast<FreeBlock*>(chunk + i * size);
        b->next = p.heads[cls];
        p.heads[cls] = b;
    }
    p.stats.free += count;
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
        ++p.stats.inUse;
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
#endif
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
