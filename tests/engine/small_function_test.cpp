/*
 * Checks that a SmallFunction owns its callable correctly: where the capture is stored, when it is
 * destroyed, and how empty, wrapped and throwing callables behave. Captures that count their
 * living copies show a leak or a double destroy, and the pool's count of blocks in use shows
 * whether memory was taken and given back.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <stdexcept>

#include "engine/core/block_pool.hpp"
#include "engine/core/small_function.hpp"

namespace nv {
namespace {

// Counts how many copies of a capture are alive, so a leak or a double destroy shows.
struct Alive {
    int* count;
    explicit Alive(int* c) : count(c) { ++*count; }
    Alive(const Alive& o) : count(o.count) { ++*count; }
    // A move counts up as well, because the object moved from still exists and will count down in
    // its own destructor.
    Alive(Alive&& o) noexcept : count(o.count) { ++*count; }
    ~Alive() { --*count; }
};

TEST(SmallFunction, KeepsSmallCapturesInPlaceAndLargeOnesInThePool) {
    struct Case {
        const char* name;
        bool large;
    };
    for (const Case c : {Case{"small", false}, Case{"large", true}}) {
        int alive = 0;
        const size_t inUse = BlockPool::stats().inUse;
        {
            SmallFunction<int(int)> f;
            if (c.large) {
                std::array<int, 32> table{};
                // One marked entry shows that the whole array came along: called with 2, the large
                // function gives 40 + 2 = 42 and the small one 2 * 2 = 4.
                table[5] = 40;
                f = [keep = Alive(&alive), table](int x) { return table[5] + x; };
            } else {
                f = [keep = Alive(&alive)](int x) { return x * 2; };
            }
            // The temporary lambda is already destroyed here, so the one copy left is the
            // function's own.
            EXPECT_EQ(alive, 1) << c.name;
            EXPECT_EQ(BlockPool::stats().inUse, inUse + (c.large ? 1 : 0)) << c.name;
            SmallFunction<int(int)> moved = std::move(f);
            EXPECT_FALSE(f) << c.name;
            EXPECT_EQ(alive, 1) << c.name;
            EXPECT_EQ(moved(2), c.large ? 42 : 4) << c.name;
            // Assigning null destroys the capture at once, without waiting for the end of the
            // scope.
            moved = nullptr;
            EXPECT_EQ(alive, 0) << c.name;
        }
        EXPECT_EQ(alive, 0) << c.name;
        EXPECT_EQ(BlockPool::stats().inUse, inUse) << c.name;
    }
}

TEST(SmallFunction, AnEmptyStandardFunctionOrPointerStaysEmpty) {
    const std::function<void()> none;
    void (*nothing)() = nullptr;
    // The source is itself a callable object, so its emptiness has to be carried over. Stored like
    // any other callable, it would make the new function test as true.
    const SmallFunction<void()> a = none;
    const SmallFunction<void()> b = nothing;
    const SmallFunction<void()> c = [] {};
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
    EXPECT_TRUE(c);
    EXPECT_THROW(a(), std::bad_function_call);
}

TEST(SmallFunction, AStandardFunctionIsCalledThroughIt) {
    int calls = 0;
    std::function<void(int)> add = [&calls](int n) { calls += n; };
    SmallFunction<void(int)> f = add;
    f(3);
    f(4);
    EXPECT_EQ(calls, 7);
}

TEST(SmallFunction, AThrowingCallLeavesItWhole) {
    int alive = 0;
    SmallFunction<void()> f = [keep = Alive(&alive)] { throw std::runtime_error("no"); };
    EXPECT_THROW(f(), std::runtime_error);
    EXPECT_TRUE(f);
    EXPECT_EQ(alive, 1);
}

}  // namespace
}  // namespace nv
