// One fixed physics step of a volley among a full field of bricks, through our
// solver and through Box2D 2.4 on the same scene. Counters: balls that left
// the field (escaped), and for ours the heap allocations per step.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <random>
#include <vector>

#include "engine/core/box_collider_2d.hpp"
#include "engine/core/circle_collider_2d.hpp"
#include "engine/core/physics_system.hpp"
#include "engine/core/physics_world.hpp"
#include "engine/core/rigidbody_2d.hpp"
#include "engine/core/world.hpp"

#include "allocation_counter.hpp"

#ifdef NV_HAVE_BOX2D
#include <box2d/box2d.h>
#endif

namespace {}  // namespace

namespace {

using nv::Vec2;

constexpr float kStep = 0.02f;
constexpr float kSpeed = 240.0f;  // world units per second after the launch push
constexpr float kRadius = 2.0f;   // the ball's collider radius in world units
// 500 steps are 10 s of play: long enough for a ball to meet hundreds of bricks.
constexpr int kSteps = 500;
// Box2D is run in metres at 1/20 of our units (the field's root scale), which
// keeps a step's travel (0.24 m) far under its 2 m translation limit.
constexpr float kBox2DScale = 1.0f / 20.0f;

struct Box {
    Vec2 center, size;
};

// The game's field: 17 rows of 9 bricks of 10 units in cells of 12.4, walls around.
struct Scene {
    static constexpr float kPitch = 12.4f;
    static constexpr float kBrick = 10.0f;
    static constexpr float kWall = 10.0f;
    float left = -4.5f * kPitch, right = 4.5f * kPitch, bottom = 0, top = 60 + 16.5f * kPitch;
    std::vector<Box> boxes;
    struct Ball {
        Vec2 position, velocity;
    };
    std::vector<Ball> balls;

    explicit Scene(int ballCount) {
        const float w = right - left, h = top - bottom;
        boxes.push_back({{left - kWall / 2, h / 2}, {kWall, h + 2 * kWall}});
        boxes.push_back({{right + kWall / 2, h / 2}, {kWall, h + 2 * kWall}});
        boxes.push_back({{0, bottom - kWall / 2}, {w + 2 * kWall, kWall}});
        boxes.push_back({{0, top + kWall / 2}, {w + 2 * kWall, kWall}});
        for (int r = 0; r < 17; ++r)
            for (int c = 0; c < 9; ++c) boxes.push_back({{(c - 4) * kPitch, 60 + r * kPitch}, {kBrick, kBrick}});
        // A volley fans out from the launch area below the bricks.
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> x(left + 4, right - 4), y(bottom + 4, 52), angle(10, 170);
        for (int i = 0; i < ballCount; ++i)
            balls.push_back({{x(rng), y(rng)}, Vec2{1, 0}.rotated(angle(rng)) * kSpeed});
    }

    bool escaped(Vec2 p, float r) const {
        // Half the radius of slack: resting on a wall is not escaping.
        const float slack = r * 0.5f;
        return p.x < left + r - slack || p.x > right - r + slack || p.y < bottom + r - slack || p.y > top - r + slack ||
               !std::isfinite(p.x) || !std::isfinite(p.y);
    }
};

void BM_PhysicsWorldStep(benchmark::State& state) {
    const Scene scene(static_cast<int>(state.range(0)));
    nv::PhysicsWorld world;
    for (const Box& b : scene.boxes) {
        nv::ColliderDef def;
        def.shape = nv::ShapeType::Box;
        def.size = b.size;
        def.transform.position = b.center;
        world.createCollider(def);
    }
    std::vector<nv::BodyId> balls;
    for (const auto& b : scene.balls) {
        nv::BodyDef def;
        def.position = b.position;
        def.velocity = b.velocity;
        const nv::BodyId id = world.createBody(def);
        nv::ColliderDef circle;
        circle.body = id;
        circle.radius = kRadius;
        world.createCollider(circle);
        balls.push_back(id);
    }
    world.step(kStep);  // the first step sizes the scratch lists
    const long allocationsBefore = gAllocations.load();
    for (auto _ : state) {
        world.step(kStep);
        benchmark::DoNotOptimize(world.contacts().data());
    }
    const long allocations = gAllocations.load() - allocationsBefore;
    int escaped = 0;
    for (const nv::BodyId id : balls) escaped += scene.escaped(world.position(id), kRadius);
    state.counters["escaped"] = escaped;
    state.counters["allocs_per_step"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}

// The same scene as the game builds it: nodes under a field root scaled 20x,
// stepped through the components, so the cost of syncing and writing back counts.
void BM_PhysicsNodesStep(benchmark::State& state) {
    constexpr float kRootScale = 20;
    const Scene scene(static_cast<int>(state.range(0)));
    nv::World world;
    world.scenes().registerScene(0, "bench", [](nv::Scene&, nv::World&) {});
    world.scenes().loadScene(0);
    nv::PhysicsSystem* physics = nv::PhysicsSystem::of(world);
    std::unique_ptr<nv::PhysicsSystem> own;
    if (!physics) {
        own = std::make_unique<nv::PhysicsSystem>(world);
        physics = own.get();
    }
    nv::Node* field = world.createNode("field");
    field->setLocalScale({kRootScale, kRootScale, 1});
    for (const Box& b : scene.boxes) {
        nv::Node* cell = field->createChild("cell");
        cell->setLocalPosition(b.center / kRootScale);
        nv::Node* brick = cell->createChild("brick");
        brick->addComponent<nv::BoxCollider2D>(b.size / kRootScale);
    }
    nv::Node* container = field->createChild("balls");
    std::vector<nv::Node*> balls;
    for (const auto& b : scene.balls) {
        nv::Node* n = container->createChild("ball");
        n->setLocalPosition(b.position / kRootScale);
        n->addComponent<nv::Rigidbody2D>()->setVelocity(b.velocity);
        n->addComponent<nv::CircleCollider2D>(kRadius / kRootScale);
        balls.push_back(n);
    }
    physics->fixedStep(kStep);
    const long allocationsBefore = gAllocations.load();
    for (auto _ : state) physics->fixedStep(kStep);
    const long allocations = gAllocations.load() - allocationsBefore;
    int escaped = 0;
    for (const nv::Node* n : balls) escaped += scene.escaped(n->position().xy(), kRadius);
    state.counters["escaped"] = escaped;
    state.counters["allocs_per_step"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PhysicsNodesStep)->Arg(100)->Arg(1000)->Arg(2000)->Iterations(kSteps)->Unit(benchmark::kMicrosecond);

#ifdef NV_HAVE_BOX2D
void BM_Box2DStep(benchmark::State& state) {
    const Scene scene(static_cast<int>(state.range(0)));
    auto world = std::make_unique<b2World>(b2Vec2(0, 0));
    const auto m = [](Vec2 v) { return b2Vec2(v.x * kBox2DScale, v.y * kBox2DScale); };
    b2BodyDef groundDef;
    b2Body* ground = world->CreateBody(&groundDef);
    for (const Box& b : scene.boxes) {
        b2PolygonShape shape;
        shape.SetAsBox(b.size.x * 0.5f * kBox2DScale, b.size.y * 0.5f * kBox2DScale, m(b.center), 0);
        b2FixtureDef fd;
        fd.shape = &shape;
        fd.friction = 0;
        fd.restitution = 1;
        fd.filter.categoryBits = 0x0001;
        ground->CreateFixture(&fd);
    }
    std::vector<b2Body*> balls;
    for (const auto& b : scene.balls) {
        b2BodyDef bd;
        bd.type = b2_dynamicBody;
        bd.bullet = true;  // continuous collision against the static field
        bd.position = m(b.position);
        bd.linearVelocity = m(b.velocity);
        b2Body* body = world->CreateBody(&bd);
        b2CircleShape circle;
        circle.m_radius = kRadius * kBox2DScale;
        b2FixtureDef fd;
        fd.shape = &circle;
        fd.density = 1;
        fd.friction = 0;
        fd.restitution = 1;
        fd.filter.categoryBits = 0x0002;  // balls
        fd.filter.maskBits = 0x0001;      // meet the field only, never each other
        body->CreateFixture(&fd);
        balls.push_back(body);
    }
    world->Step(kStep, 8, 3);
    for (auto _ : state) world->Step(kStep, 8, 3);
    int escaped = 0;
    for (b2Body* body : balls) {
        const b2Vec2 p = body->GetPosition();
        escaped += scene.escaped({p.x / kBox2DScale, p.y / kBox2DScale}, kRadius);
    }
    state.counters["escaped"] = escaped;
}
BENCHMARK(BM_Box2DStep)->Arg(100)->Arg(1000)->Arg(2000)->Iterations(kSteps)->Unit(benchmark::kMicrosecond);
#endif

BENCHMARK(BM_PhysicsWorldStep)->Arg(100)->Arg(1000)->Arg(2000)->Iterations(kSteps)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
