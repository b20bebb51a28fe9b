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

TEST(BlockPool, BlocksAreAlignedAndDoNotOverlap) {
    std::vector<std::pair<unsigned char*, size_t>> blocks;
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
