// The clearance that tells a ball it has nothing in reach: it may call a clear
// box taken, never a taken one clear.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "engine/core/physics_clearance.hpp"

namespace nv {
namespace {

// Squares of 2 units over -512..512, as the world makes them for its default grid.
PhysicsClearance makeClearance() { return PhysicsClearance({-512, -512}, 2, 512, 512); }

// Takes the lowest and highest corners, not a centre and a size as test::makeBox does.
Aabb box(float x0, float y0, float x1, float y1) { return {{x0, y0}, {x1, y1}}; }

// Tests one direction only: a clear answer is checked against each box by brute force, while a
// taken answer is skipped, since it may be overcautious. The fixed seed repeats the same scatter
// on each run of a build.
TEST(PhysicsClearance, NoBoxOverlappingAClearOneIsMissed) {
    // Boxes and queries of the field's sizes, scattered: a query called clear overlaps none of the boxes.
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> at(-80, 80), size(0.5f, 20);
    for (int round = 0; round < 20; ++round) {
        PhysicsClearance clearance = makeClearance();
        std::vector<Aabb> boxes;
        clearance.begin();
        for (int i = 0; i < 30; ++i) {
            const float x = at(rng), y = at(rng);
            boxes.push_back(box(x, y, x + size(rng), y + size(rng)));
            clearance.add(boxes.back());
        }
        clearance.finish();
        // Counts clear answers, because a clearance that called everything taken would otherwise
        // pass without one overlap check.
        int clear = 0;
        for (int q = 0; q < 2000; ++q) {
            const float x = at(rng), y = at(rng);
            const Aabb query = box(x, y, x + size(rng) / 2, y + size(rng) / 2);
            if (!clearance.clearOf(query)) continue;
            ++clear;
            for (const Aabb& b : boxes) ASSERT_FALSE(b.overlaps(query)) << "round " << round << ", query " << q;
        }
        EXPECT_GT(clear, 0) << "nothing was ever found clear";
    }
}

struct QueryCase {
    const char* name;
    Aabb query;
    bool clear;
};
void PrintTo(const QueryCase& c, std::ostream* os) { *os << c.name; }

class ClearanceQueries : public ::testing::TestWithParam<QueryCase> {};

// Square edges fall on even coordinates, so the brick's edge at 10 also reaches the square from 10
// to 12. A query at 10.5 is therefore taken though it is 0.5 away, while one at 14.5 starts two
// squares further on and is clear. AroundTheBrick has its corners well outside the brick, so
// looking at the corners alone would miss it.
TEST_P(ClearanceQueries, AgainstOneBrick) {
    PhysicsClearance clearance = makeClearance();
    clearance.begin();
    clearance.add(box(0, 0, 10, 10));
    clearance.finish();
    EXPECT_EQ(clearance.clearOf(GetParam().query), GetParam().clear);
}

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(Physics, ClearanceQueries,
                         ::testing::Values(QueryCase{"FarAway", box(30, 30, 35, 35), true},
                                           QueryCase{"Overlapping", box(8, 8, 12, 12), false},
                                           QueryCase{"TouchingAnEdge", box(10, 0, 14, 4), false},
                                           QueryCase{"InTheSameSquareButApart", box(10.5f, 0, 11, 1), false},
                                           QueryCase{"TwoSquaresAway", box(14.5f, 0, 18, 4), true},
                                           QueryCase{"AroundTheBrick", box(-5, -5, 15, 15), false},
                                           QueryCase{"OutsideTheArea", box(2000, 2000, 2010, 2010), true},
                                           QueryCase{"NotANumberOverlapsNothing", box(kNaN, kNaN, kNaN, kNaN), true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The answer stays "taken" until finish, even for a query 99 units from the one box. The order is
// begin, add, finish, and then clearOf.
TEST(PhysicsClearance, NothingIsClearBeforeTheFirstCount) {
    PhysicsClearance clearance = makeClearance();
    EXPECT_FALSE(clearance.clearOf(box(100, 100, 101, 101)));
    clearance.begin();
    clearance.add(box(0, 0, 1, 1));
    EXPECT_FALSE(clearance.clearOf(box(100, 100, 101, 101))) << "a count in progress is not an answer";
    clearance.finish();
    EXPECT_TRUE(clearance.clearOf(box(100, 100, 101, 101)));
}

// A finished count of no boxes differs from no count at all: here the answer must be clear.
TEST(PhysicsClearance, EmptyCountLeavesEverythingClear) {
    PhysicsClearance clearance = makeClearance();
    clearance.begin();
    clearance.finish();
    EXPECT_TRUE(clearance.clearOf(box(0, 0, 10, 10)));
}

}  // namespace
}  // namespace nv
