#pragma once
// The game's field as the physics tests see it: 17 rows of 9 bricks inside a
// box of walls, in world units (cells of 12.4, bricks of 10).
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/physics_world.hpp"

namespace nv::test {

struct TestField {
    static constexpr int kColumns = 9;
    static constexpr int kRows = 17;
    static constexpr float kPitch = 12.4f;
    static constexpr float kBrick = 10.0f;
    static constexpr float kBottomRowY = 60.0f;  // room below the bricks to launch from
    static constexpr float kWallThickness = 10.0f;

    float left = -kColumns * kPitch / 2, right = kColumns * kPitch / 2;
    float bottom = 0, top = kBottomRowY + (kRows - 0.5f) * kPitch;
    float brickRotation = 0;
    float brickSize = kBrick;
    std::vector<ColliderId> bricks;
    std::vector<ColliderId> walls;

    static Vec2 cellCenter(int column, int row) {
        return {(column - (kColumns - 1) / 2.0f) * kPitch, kBottomRowY + row * kPitch};
    }

    /// Builds walls and a full field of bricks, optionally turned in their cells.
    void build(PhysicsWorld& world, float rotationDeg = 0, float size = kBrick) {
        brickRotation = rotationDeg;
        brickSize = size;
        const float w = right - left, h = top - bottom, t = kWallThickness;
        const Vec2 wallCenters[4] = {{left - t / 2, (top + bottom) / 2},
                                     {right + t / 2, (top + bottom) / 2},
                                     {0, bottom - t / 2},
                                     {0, top + t / 2}};
        const Vec2 wallSizes[4] = {{t, h + 2 * t}, {t, h + 2 * t}, {w + 2 * t, t}, {w + 2 * t, t}};
        for (int i = 0; i < 4; ++i) {
            ColliderDef def;
            def.shape = ShapeType::Box;
            def.size = wallSizes[i];
            def.transform.position = wallCenters[i];
            walls.push_back(world.createCollider(def));
        }
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kColumns; ++c) {
                ColliderDef def;
                def.shape = ShapeType::Box;
                def.size = {size, size};
                def.transform = {cellCenter(c, r), rotationDeg, {1, 1}};
                bricks.push_back(world.createCollider(def));
            }
    }

    bool inside(Vec2 p, float r, float tolerance) const {
        return p.x >= left + r - tolerance && p.x <= right - r + tolerance && p.y >= bottom + r - tolerance &&
               p.y <= top - r + tolerance;
    }

    /// Distance from p to the nearest brick (negative inside), checked on the cell of p and its neighbours.
    float brickDistance(Vec2 p) const {
        const int c0 = std::clamp(static_cast<int>(std::lround(p.x / kPitch + (kColumns - 1) / 2.0f)), 0, kColumns - 1);
        const int r0 = std::clamp(static_cast<int>(std::lround((p.y - kBottomRowY) / kPitch)), 0, kRows - 1);
        float best = 1e30f;
        const float h = brickSize / 2;
        const float rad = brickRotation * kDeg2Rad;
        const float cs = std::cos(rad), sn = std::sin(rad);
        for (int r = std::max(0, r0 - 1); r <= std::min(kRows - 1, r0 + 1); ++r)
            for (int c = std::max(0, c0 - 1); c <= std::min(kColumns - 1, c0 + 1); ++c) {
                const Vec2 m = p - cellCenter(c, r);
                const float lx = std::abs(m.x * cs + m.y * sn) - h, ly = std::abs(-m.x * sn + m.y * cs) - h;
                const float outside = std::hypot(std::max(lx, 0.0f), std::max(ly, 0.0f));
                best = std::min(best, outside > 0 ? outside : std::max(lx, ly));
            }
        return best;
    }
};

/// A dynamic ball of radius r at p with velocity v.
inline BodyId makeBall(PhysicsWorld& world, Vec2 p, Vec2 v, float r, int layer = 0) {
    BodyDef body;
    body.position = p;
    body.velocity = v;
    const BodyId id = world.createBody(body);
    ColliderDef circle;
    circle.body = id;
    circle.radius = r;
    circle.layer = layer;
    world.createCollider(circle);
    return id;
}

/// A placed box collider.
inline ColliderId makeBox(PhysicsWorld& world, Vec2 center, Vec2 size, float rotationDeg = 0, bool trigger = false,
                          int layer = 0) {
    ColliderDef def;
    def.shape = ShapeType::Box;
    def.size = size;
    def.isTrigger = trigger;
    def.layer = layer;
    def.transform = {center, rotationDeg, {1, 1}};
    return world.createCollider(def);
}

}  // namespace nv::test
