#include "game/player_aim.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/random.hpp"

namespace nv {
namespace {

// A field of 20 by 20 units with the launch point at the bottom's middle, and a preview that
// casts a point (radius 0) against the view's bricks and walls, so the test knows every answer.
struct Table {
    TableView view;

    Table() {
        view.launch = {0, 0};
        view.left = -10;
        view.right = 10;
        view.top = 20;
        view.columnStep = 2;
        view.balls = 10;
    }
    void addBrick(Vec2 centre, int health, float lowness, bool danger = false) {
        SeenBrick b;
        b.centre = centre;
        b.half = {0.9f, 0.9f};
        b.health = health;
        b.lowness = lowness;
        b.danger = danger;
        // Only compared, never followed: a distinct address per brick.
        static char tags[64];
        b.collider = reinterpret_cast<const Collider2D*>(&tags[view.bricks.size()]);
        view.bricks.push_back(b);
    }
    std::optional<AimPreview> preview(Vec2 d) const { return cast(view.launch, d); }
    // What a ball meets first along `d` from `from`.
    std::optional<AimPreview> cast(Vec2 from, Vec2 d) const {
        float best = std::numeric_limits<float>::infinity();
        AimPreview p;
        for (const SeenBrick& b : view.bricks) {
            // Entry into the box along d, slab by slab.
            float lo = 0, hi = best;
            Vec2 normal;
            bool in = true;
            for (int axis = 0; axis < 2 && in; ++axis) {
                const float o = axis ? from.y - b.centre.y : from.x - b.centre.x;
                const float v = axis ? d.y : d.x;
                const float h = axis ? b.half.y : b.half.x;
                if (std::fabs(v) < 1e-9f) {
                    in = std::fabs(o) <= h;
                    continue;
                }
                const float t0 = std::min((-h - o) / v, (h - o) / v), t1 = std::max((-h - o) / v, (h - o) / v);
                if (t0 > lo) {
                    lo = t0;
                    normal = axis ? Vec2{0, v > 0 ? -1.0f : 1.0f} : Vec2{v > 0 ? -1.0f : 1.0f, 0};
                }
                hi = std::min(hi, t1);
                in = lo <= hi;
            }
            if (in && lo < best) {
                best = lo;
                p = {from + d * lo, (d - normal * (2 * d.dot(normal))).normalized(), normal, b.collider};
            }
        }
        const float walls[3] = {d.x > 0 ? (view.right - from.x) / d.x : INFINITY,
                                d.x < 0 ? (view.left - from.x) / d.x : INFINITY,
                                d.y > 0 ? (view.top - from.y) / d.y : INFINITY};
        const Vec2 normals[3] = {{-1, 0}, {1, 0}, {0, -1}};
        for (int w = 0; w < 3; ++w)
            if (walls[w] < best) {
                best = walls[w];
                const Vec2 n = normals[w];
                p = {from + d * best, (d - n * (2 * d.dot(n))).normalized(), n, nullptr};
            }
        return p;
    }
    PlayerAim::Preview previewFn() const {
        return [this](Vec2 d) { return preview(d); };
    }
};

float degreesOf(Vec2 d) { return std::atan2(-d.x, d.y) * 57.29578f; }

TEST(PlayerAim, GoesForTheBrickAboutToBeLostOverAHighOne) {
    Table t;
    t.addBrick({6, 14}, 3, 0.2f);
    t.addBrick({-6, 3}, 3, 0.9f, true);
    Random rng(1);
    for (int i = 0; i < 20; ++i) {
        const auto c = PlayerAim::choose(t.view, t.previewFn(), rng);
        ASSERT_TRUE(c);
        // Straight at it, or off a wall along the bounce mark.
        const std::optional<AimPreview> p = t.preview(c->meant);
        ASSERT_TRUE(p);
        const Collider2D* first = p->touched ? p->touched : t.cast(p->contact + p->bounce * 1e-3f, p->bounce)->touched;
        EXPECT_EQ(first, t.view.bricks[1].collider) << degreesOf(c->meant);
    }
}

TEST(PlayerAim, ShootsThroughAGapToGetBehindAStrongRow) {
    Table t;
    // A row of strong bricks with one cell open in the middle: three balls barely scratch a brick
    // head on, while through the gap they come down on the row's tops again and again.
    for (float x = -9; x <= 9; x += 2)
        if (x != 1) t.addBrick({x, 10}, 30, 0.3f);
    t.view.balls = 3;
    Random rng(2);
    const auto c = PlayerAim::choose(t.view, t.previewFn(), rng);
    ASSERT_TRUE(c);
    const std::optional<AimPreview> p = t.preview(c->meant);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->touched, nullptr) << degreesOf(c->meant);
    EXPECT_LT(p->normal.y, -0.5f) << "the ghost ball is on the top wall";
}

TEST(PlayerAim, SometimesTakesThePlainTargetOverTheBestShot) {
    Table t;
    // The lowest brick is the plain target; a +2 tile on the way up to the high row makes that the best shot.
    t.addBrick({8, 4}, 2, 0.5f);
    for (float x : {-8.f, -6.f, -4.f, -2.f, 0.f, 2.f, 4.f}) t.addBrick({x, 16}, 2, 0.1f);
    SeenTile plus;
    plus.centre = {0, 10};
    plus.radius = 0.4f;
    plus.kind = SeenTileKind::PlusBalls;
    plus.plus = 2;
    t.view.tiles.push_back(plus);
    int obvious = 0;
    constexpr int kDraws = 400;
    for (int seed = 0; seed < kDraws; ++seed) {
        Random rng(static_cast<uint64_t>(seed));
        const auto c = PlayerAim::choose(t.view, t.previewFn(), rng);
        ASSERT_TRUE(c);
        if (c->obvious) {
            ++obvious;
            EXPECT_EQ(t.preview(c->meant)->touched, t.view.bricks[0].collider);
        }
    }
    EXPECT_NEAR(static_cast<double>(obvious) / kDraws, PlayerAim::kObviousShare, 0.07);
}

TEST(PlayerAim, WithNoBrickInViewShootsStraightUpToBringTheRowsDown) {
    Table t;
    for (uint64_t seed = 0; seed < 20; ++seed) {
        Random rng(seed);
        const auto c = PlayerAim::choose(t.view, t.previewFn(), rng);
        ASSERT_TRUE(c) << "a bot that never shoots would wait for ever";
        EXPECT_LE(std::fabs(degreesOf(c->played)), PlayerAim::kAimError + 1e-3f);
    }
    Random rng(3);
    t.addBrick({0, 10}, 1, 0.5f);
    EXPECT_FALSE(PlayerAim::choose(t.view, nullptr, rng)) << "no preview, no judgement";
}

}  // namespace
}  // namespace nv
