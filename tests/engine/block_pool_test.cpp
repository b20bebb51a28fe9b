/*
 * Checks the block allocator through its own counters: blocks in use, large blocks in use, and
 * chunks, the allocations it makes from the system. The counters belong to the whole program, so
 * the tests compare them with a value read shortly before instead of with fixed numbers. Blocks
 * are released with a size that matches their allocation, and tests about reuse are skipped in
 * builds that do not pool.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/core/block_pool.hpp"

namespace nv {
namespace {

TEST(BlockPool, CountsBlocksInUseAndKeepsLargeOnesApart) {
    const BlockPool::Stats before = BlockPool::stats();
    void* a = BlockPool::allocate(40);
    void* b = BlockPool::allocate(40);
    // One byte above the largest pooled size, so it must show in `largeInUse` and leave `inUse` at
    // two more than before.
    void* big = BlockPool::allocate(BlockPool::kLargest + 1);
    EXPECT_NE(a, b);
    EXPECT_EQ(BlockPool::stats().inUse, before.inUse + 2);
    EXPECT_EQ(BlockPool::stats().largeInUse, before.largeInUse + 1);
    BlockPool::release(a, 40);
    BlockPool::release(b, 40);
    BlockPool::release(big, BlockPool::kLargest + 1);
    EXPECT_EQ(BlockPool::stats().inUse, before.inUse);
    EXPECT_EQ(BlockPool::stats().largeInUse, before.largeInUse);
}

TEST(BlockPool, HandsAReleasedBlockOutAgainWithoutAskingTheSystem) {
    if (!BlockPool::pooling()) GTEST_SKIP() << "plain build: every block is its own new and delete";
    // Sizes that round to one class share its free list; the block last released comes back first.
    void* first = BlockPool::allocate(100);
    BlockPool::release(first, 100);
    const size_t chunks = BlockPool::stats().chunks;
    void* again = BlockPool::allocate(97);
    EXPECT_EQ(again, first);
    EXPECT_EQ(BlockPool::stats().chunks, chunks);
    BlockPool::release(again, 97);
}

// Takes `count` blocks of `bytes`, and says how many system allocations the pool made for them.
size_t chunksToTake(size_t bytes, size_t count, std::vector<void*>& taken) {
    const size_t before = BlockPool::stats().chunks;
    for (size_t i = 0; i < count; ++i) taken.push_back(BlockPool::allocate(bytes));
    return BlockPool::stats().chunks - before;
}

void giveBack(std::vector<void*>& taken, size_t bytes) {
    for (void* b : taken) BlockPool::release(b, bytes);
    taken.clear();
}

TEST(BlockPool, AReserveReadiesExactlyWhatIsAskedInOneAllocation) {
    if (!BlockPool::pooling()) GTEST_SKIP() << "plain build: every block is its own new and delete";
    constexpr size_t kBytes = 1200;  // a class few others use, with a dozen blocks a chunk
    std::vector<void*> taken;
    taken.reserve(64);
    const size_t before = BlockPool::stats().chunks;
    // Asking for the blocks already free plus 40 leaves exactly 40 missing, whatever earlier tests
    // left behind.
    BlockPool::reserve(kBytes, BlockPool::freeBlocks(kBytes) + 40);
    EXPECT_EQ(BlockPool::stats().chunks, before + 1) << "what is missing comes in one allocation";
    const size_t ready = BlockPool::freeBlocks(kBytes);
    EXPECT_EQ(chunksToTake(kBytes, ready, taken), 0u);
    // With the free list empty, the next single block has to cost one new chunk.
    EXPECT_EQ(BlockPool::freeBlocks(kBytes), 0u);
    EXPECT_EQ(chunksToTake(kBytes, 1, taken), 1u) << "past the reserve the pool refills as before";
    giveBack(taken, kBytes);
    const size_t chunks = BlockPool::stats().chunks;
    // At least 40 blocks were just given back, so a reserve of 5 is already met.
    BlockPool::reserve(kBytes, 5);
    EXPECT_EQ(BlockPool::stats().chunks, chunks) << "blocks already free count towards a reserve";
    BlockPool::reserve(BlockPool::kLargest + 1, 5);
    EXPECT_EQ(BlockPool::stats().chunks, chunks) << "oversized blocks are never pooled";
}

TEST(BlockPool, HeadroomCoversAQuarterMoreThanThePeakAndAFirstUse) {
    if (!BlockPool::pooling()) GTEST_SKIP() << "plain build: every block is its own new and delete";
    constexpr size_t kBusy = 880, kUnused = 1008;  // classes nothing else in this program takes
    std::vector<void*> taken;
    // Room for 256 pointers covers the 125 taken at the peak, so the vector does not grow while
    // chunks are counted.
    taken.reserve(256);
    // Only the peak matters here: 100 blocks in use at once, which keepHeadroom has to raise to
    // 100 * 1.25 = 125.
    chunksToTake(kBusy, 100, taken);
    giveBack(taken, kBusy);
    BlockPool::keepHeadroom();
    EXPECT_EQ(chunksToTake(kBusy, 125, taken), 0u) << "a volley a quarter larger than the largest";
    giveBack(taken, kBusy);
    // This class has no peak to grow from, so only the fixed minimum of kHeadroomBlocks can cover
    // it.
    EXPECT_EQ(chunksToTake(kUnused, BlockPool::kHeadroomBlocks, taken), 0u) << "an effect seen the first time";
    giveBack(taken, kUnused);
}

TEST(BlockPool, BlocksAreAlignedAndDoNotOverlap) {
    std::vector<std::pair<unsigned char*, size_t>> blocks;
    // Sizes from a single byte to several thousand, all held until the end so that no block is
    // handed out twice.
    for (size_t size : {1u, 16u, 17u, 250u, 2048u, 5000u})
        for (int i = 0; i < 50; ++i) {
            auto* p = static_cast<unsigned char*>(BlockPool::allocate(size));
            EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % alignof(std::max_align_t), 0u);
            std::fill(p, p + size, static_cast<unsigned char>(i));
            blocks.emplace_back(p, size);
        }
    for (size_t i = 0; i < blocks.size(); ++i)
        EXPECT_EQ(blocks[i].first[blocks[i].second - 1], static_cast<unsigned char>(i % 50)) << "block " << i;
    for (auto& [p, size] : blocks) BlockPool::release(p, size);
}

}  // namespace
}  // namespace nv
