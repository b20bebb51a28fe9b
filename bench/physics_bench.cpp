// One fixed physics step of a volley, through our solver and through Box2D 2.4
// (continuous collision for every ball) on the same scene, on three fields of
// the game's geometry: 17 rows of 9 cells between walls.
//   Level:      all 153 bricks, the balls in the band under the bottom row (the
//               most brick hits a step can see)
//   Lattice:    45 bricks on every other cell of every other row, balls among them
//   RandomFill: 60 % of the cells, drawn at random, balls among them
// Ours runs as the game runs it (nodes under a field root scaled 20x, stepped
// through the components, so syncing, writing back and the balls' own contact
// handler, which spins them, count) and as the bare solver; both keep the
// game's least bounce angle. Counters: balls that left the field (escaped), heap allocations per
// step, the ball count (the time per ball stays flat when the cost is linear in balls) and the threads
// our steps ran on, on average (NV_PHYSICS_THREADS=N forces N; otherwise the solver takes the hardware's
// and keeps to one thread while that is faster, on a machine busy with other work).
// Without Box2D the comparison is skipped, and the program says so.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "allocation_counter.hpp"
#include "engine/core/box_collider_2d.hpp"
#include "engine/core/circle_collider_2d.hpp"
#include "engine/core/physics_system.hpp"
#include "engine/core/physics_world.hpp"
#include "engine/core/rigidbody_2d.hpp"
#include "engine/core/world.hpp"
#include "field/ball_script.hpp"

#ifdef NV_HAVE_BOX2D
#include <box2d/box2d.h>
#endif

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

enum class Field { Level, Lattice, RandomFill };

// The game's field: 17 rows of 9 bricks of 10 units in cells of 12.4, walls around.
struct Scene {
    static constexpr float kPitch = 12.4f;
    static constexpr float kBrick = 10.0f;
    static constexpr float kWall = 10.0f;
    static constexpr int kRows = 17, kColumns = 9;
    static constexpr float kFirstRow = 60;  // the launch band below the bricks
    float left = -4.5f * kPitch, right = 4.5f * kPitch, bottom = 0, top = kFirstRow + 16.5f * kPitch;
    std::vector<Box> boxes;
    struct Ball {
        Vec2 position, velocity;
    };
    std::vector<Ball> balls;

    Scene(Field field, int ballCount) {
        const float w = right - left, h = top - bottom;
        boxes.push_back({{left - kWall / 2, h / 2}, {kWall, h + 2 * kWall}});
        boxes.push_back({{right + kWall / 2, h / 2}, {kWall, h + 2 * kWall}});
        boxes.push_back({{0, bottom - kWall / 2}, {w + 2 * kWall, kWall}});
        boxes.push_back({{0, top + kWall / 2}, {w + 2 * kWall, kWall}});
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> unit(0, 1);
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kColumns; ++c) {
                const bool brick = field == Field::Level     ? true
                                   : field == Field::Lattice ? r % 2 == 0 && c % 2 == 0
                                                             : unit(rng) < 0.6f;
                if (brick) boxes.push_back({{(c - 4) * kPitch, kFirstRow + r * kPitch}, {kBrick, kBrick}});
            }
        // The level's volley fans out from the launch area; on the other fields the balls are already among
        // the bricks, anywhere clear of them.
        const float high = field == Field::Level ? kFirstRow - 8 : top - 4;
        std::uniform_real_distribution<float> x(left + 4, right - 4), y(bottom + 4, high), angle(10, 170);
        while (static_cast<int>(balls.size()) < ballCount) {
            const Vec2 p{x(rng), y(rng)};
            const Vec2 v = Vec2{1, 0}.rotated(angle(rng)) * kSpeed;
            if (clear(p)) balls.push_back({p, v});
        }
    }

    bool clear(Vec2 p) const {
        for (size_t i = 4; i < boxes.size(); ++i) {
            const Box& b = boxes[i];
            if (std::abs(p.x - b.center.x) < b.size.x / 2 + kRadius + 0.5f &&
                std::abs(p.y - b.center.y) < b.size.y / 2 + kRadius + 0.5f)
                return false;
        }
        return true;
    }

    bool escaped(Vec2 p, float r) const {
        // Half the radius of slack: resting on a wall is not escaping.
        const float slack = r * 0.5f;
        return p.x < left + r - slack || p.x > right - r + slack || p.y < bottom + r - slack || p.y > top - r + slack ||
               !std::isfinite(p.x) || !std::isfinite(p.y);
    }
};

void report(benchmark::State& state, int escaped, long allocations, int balls, long threadSteps = 0) {
    const auto steps = static_cast<double>(state.iterations());
    state.counters["escaped"] = escaped;
    state.counters["allocs_per_step"] = static_cast<double>(allocations) / steps;
    state.counters["balls"] = balls;
    if (threadSteps > 0) state.counters["solver_threads"] = static_cast<double>(threadSteps) / steps;
}

void BM_PhysicsWorldStep(benchmark::State& state, Field kind) {
    const Scene scene(kind, static_cast<int>(state.range(0)));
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
        def.minBounceAngleDeg = nv::ballScript::kMinBounceDegrees;
        const nv::BodyId id = world.createBody(def);
        nv::ColliderDef circle;
        circle.body = id;
        circle.radius = kRadius;
        world.createCollider(circle);
        balls.push_back(id);
    }
    world.step(kStep);  // the first step sizes the scratch lists
    const long allocationsBefore = gAllocations.load();
    long threadSteps = 0;
    for (auto _ : state) {
        world.step(kStep);
        benchmark::DoNotOptimize(world.contacts().data());
        threadSteps += world.threadsUsed();
    }
    const long allocations = gAllocations.load() - allocationsBefore;
    int escaped = 0;
    for (const nv::BodyId id : balls) escaped += scene.escaped(world.position(id), kRadius);
    report(state, escaped, allocations, static_cast<int>(balls.size()), threadSteps);
}

// The same scene as the game builds it: nodes under a field root scaled 20x,
// stepped through the components, so the cost of syncing and writing back counts.
void BM_PhysicsNodesStep(benchmark::State& state, Field kind) {
    constexpr float kRootScale = 20;
    const Scene scene(kind, static_cast<int>(state.range(0)));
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
        n->addComponent<nv::ballScript>();  // the game's ball: the least bounce angle, a spin at every contact
        balls.push_back(n);
    }
    physics->fixedStep(kStep);
    const long allocationsBefore = gAllocations.load();
    long threadSteps = 0;
    for (auto _ : state) {
        physics->fixedStep(kStep);
        threadSteps += physics->solver().threadsUsed();
    }
    const long allocations = gAllocations.load() - allocationsBefore;
    int escaped = 0;
    for (const nv::Node* n : balls) escaped += scene.escaped(n->position().xy(), kRadius);
    report(state, escaped, allocations, static_cast<int>(balls.size()), threadSteps);
}

#ifdef NV_HAVE_BOX2D
void BM_Box2DStep(benchmark::State& state, Field kind) {
    const Scene scene(kind, static_cast<int>(state.range(0)));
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
    const long allocationsBefore = gAllocations.load();
    for (auto _ : state) world->Step(kStep, 8, 3);
    const long allocations = gAllocations.load() - allocationsBefore;
    int escaped = 0;
    for (b2Body* body : balls) {
        const b2Vec2 p = body->GetPosition();
        escaped += scene.escaped({p.x / kBox2DScale, p.y / kBox2DScale}, kRadius);
    }
    report(state, escaped, allocations, static_cast<int>(balls.size()));
}
#endif

// Ours from 100 to 8000 balls (the cost per ball shows whether it stays linear); Box2D at 1000, the budget's
// count, as it needs seconds a step beyond.
void registerAll() {
    const struct {
        const char* name;
        Field field;
    } fields[] = {{"Level", Field::Level}, {"Lattice", Field::Lattice}, {"RandomFill", Field::RandomFill}};
    for (const auto& f : fields) {
        const std::string n = f.name;
        benchmark::RegisterBenchmark(("BM_PhysicsNodesStep/" + n).c_str(), BM_PhysicsNodesStep, f.field)
            ->Args({100})
            ->Args({1000})
            ->Args({2000})
            ->Args({4000})
            ->Args({8000})
            ->Iterations(kSteps)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("BM_PhysicsWorldStep/" + n).c_str(), BM_PhysicsWorldStep, f.field)
            ->Arg(1000)
            ->Iterations(kSteps)
            ->Unit(benchmark::kMicrosecond);
#ifdef NV_HAVE_BOX2D
        benchmark::RegisterBenchmark(("BM_Box2DStep/" + n).c_str(), BM_Box2DStep, f.field)
            ->Arg(1000)
            ->Iterations(kSteps)
            ->Unit(benchmark::kMicrosecond);
#endif
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
#ifndef NV_HAVE_BOX2D
    std::fprintf(stderr, "physics_bench: Box2D was not found when this was built; the Box2D comparison is skipped\n");
#endif
    registerAll();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
