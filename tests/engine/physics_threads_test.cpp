// A step spread over threads gives what one thread gives, bit for bit: the
// balls' positions, velocities and spins, and every contact in its order, on
// the bare solver and through the nodes, on the three fields of a volley.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/box_collider_2d.hpp"
#include "engine/core/circle_collider_2d.hpp"
#include "engine/core/physics_system.hpp"
#include "engine/core/physics_world.hpp"
#include "engine/core/rigidbody_2d.hpp"
#include "engine/physics_test_field.hpp"
#include "test_world.hpp"

namespace nv {
namespace {

using test::TestField;

constexpr float kStep = 0.02f;
constexpr float kSpeed = 240.0f;
constexpr float kRadius = 2.0f;
// Enough balls that a step shares them out (a few hundred at least) and steps for most to hit many bricks.
constexpr int kBalls = 700;
constexpr int kSteps = 120;

enum class Field { Level, Lattice, RandomFill };

struct Box {
    Vec2 center, size;
    bool trigger = false;
};
struct Ball {
    Vec2 position, velocity;
};

// Walls, the bricks of the field and a trigger strip across it; the balls launched from the bottom band
// (Level) or scattered among the bricks.
struct Layout {
    std::vector<Box> boxes;
    std::vector<Ball> balls;

    explicit Layout(Field field) {
        TestField f;
        const float w = f.right - f.left, h = f.top - f.bottom, t = TestField::kWallThickness;
        boxes.push_back({{f.left - t / 2, h / 2}, {t, h + 2 * t}});
        boxes.push_back({{f.right + t / 2, h / 2}, {t, h + 2 * t}});
        boxes.push_back({{0, f.bottom - t / 2}, {w + 2 * t, t}});
        boxes.push_back({{0, f.top + t / 2}, {w + 2 * t, t}});
        boxes.push_back({{0, 40}, {w, 3}, true});
        std::mt19937 rng(11);
        std::uniform_real_distribution<float> unit(0, 1);
        for (int r = 0; r < TestField::kRows; ++r)
            for (int c = 0; c < TestField::kColumns; ++c) {
                const bool brick = field == Field::Level     ? true
                                   : field == Field::Lattice ? r % 2 == 0 && c % 2 == 0
                                                             : unit(rng) < 0.6f;
                if (brick) boxes.push_back({TestField::cellCenter(c, r), {TestField::kBrick, TestField::kBrick}});
            }
        const float high = field == Field::Level ? TestField::kBottomRowY - 8 : f.top - 4;
        std::uniform_real_distribution<float> x(f.left + 4, f.right - 4), y(f.bottom + 4, high), angle(10, 170);
        while (static_cast<int>(balls.size()) < kBalls) {
            const Vec2 p{x(rng), y(rng)};
            if (clear(p)) balls.push_back({p, Vec2{1, 0}.rotated(angle(rng)) * kSpeed});
        }
    }
    bool clear(Vec2 p) const {
        for (size_t i = 4; i < boxes.size(); ++i)
            if (std::abs(p.x - boxes[i].center.x) < boxes[i].size.x / 2 + kRadius + 0.5f &&
                std::abs(p.y - boxes[i].center.y) < boxes[i].size.y / 2 + kRadius + 0.5f)
                return false;
        return true;
    }
};

uint32_t bits(float v) { return std::bit_cast<uint32_t>(v); }
void put(std::vector<uint32_t>& out, Vec2 v) {
    out.push_back(bits(v.x));
    out.push_back(bits(v.y));
}

// Everything a step leaves, as raw bits: two runs agree only when each float is the same to the last bit.
void putContacts(std::vector<uint32_t>& out, const std::vector<ContactEvent>& contacts) {
    out.push_back(static_cast<uint32_t>(contacts.size()));
    for (const ContactEvent& e : contacts) {
        out.push_back(static_cast<uint32_t>(e.kind));
        out.push_back(e.bodyA.index);
        out.push_back(e.colliderA.index);
        out.push_back(e.colliderB.index);
        put(out, e.point);
        put(out, e.normal);
        put(out, e.relativeVelocity);
    }
}

// The solver alone, with the game's spin on every hit and a brick that slides a little each step.
std::vector<uint32_t> runSolver(Field field, int threads) {
    const Layout layout(field);
    PhysicsWorldDef def;
    def.threads = threads;
    PhysicsWorld world(def);
    EXPECT_EQ(world.threads(), threads);
    std::vector<ColliderId> boxes;
    for (const Box& b : layout.boxes) boxes.push_back(test::makeBox(world, b.center, b.size, 0, b.trigger));
    std::vector<BodyId> balls;
    for (const Ball& b : layout.balls) {
        balls.push_back(test::makeBall(world, b.position, b.velocity, kRadius));
        world.setMinBounceAngle(balls.back(), 3);
    }
    std::vector<uint32_t> out;
    for (int s = 0; s < kSteps; ++s) {
        world.setColliderTransform(boxes.back(), layout.boxes.back().center + Vec2{0.05f * s, 0}, 0);
        world.step(kStep);
        if (threads > 1) {
            EXPECT_EQ(world.threadsUsed(), threads);
        }
        putContacts(out, world.contacts());
        for (const ContactEvent& e : world.contacts())
            if (e.kind == ContactKind::CollisionEnter) world.addTorque(e.bodyA, 10);
    }
    for (const BodyId b : balls) {
        put(out, world.position(b));
        put(out, world.velocity(b));
        out.push_back(bits(world.rotation(b)));
        out.push_back(bits(world.angularVelocity(b)));
    }
    return out;
}

// Writes down each call it gets, as the order the game's handlers would see them in, and spins its ball.
class Recorder : public BehaviourOf<Recorder> {
public:
    std::vector<uint32_t>* out = nullptr;
    uint32_t id = 0;
    void onCollisionEnter(const Collision& c) override {
        out->push_back(id);
        put(*out, c.point);
        put(*out, c.normal);
        if (Rigidbody2D* rb = getComponent<Rigidbody2D>()) rb->addTorque(10);
    }
    void onTriggerEnter(Collider2D*) override { out->push_back(id | 1u << 30); }
    void onTriggerStay(Collider2D*) override { out->push_back(id | 2u << 30); }
};

// The same scene as the game builds it: nodes under a scaled field root, stepped through the components, with
// the thread count set the way a player's machine or a test run would set it.
std::vector<uint32_t> runNodes(Field field, int threads) {
    constexpr float kRootScale = 20;
    setenv("NV_PHYSICS_THREADS", std::to_string(threads).c_str(), 1);
    auto world = test::makeWorld();
    unsetenv("NV_PHYSICS_THREADS");
    PhysicsSystem* physics = PhysicsSystem::of(*world);
    EXPECT_NE(physics, nullptr);
    if (!physics) return {};
    EXPECT_EQ(physics->solver().threads(), threads);
    const Layout layout(field);
    std::vector<uint32_t> out;
    Node* root = world->scenes().activeScene()->root()->createChild("field");
    root->setLocalScale({kRootScale, kRootScale, 1});
    uint32_t id = 0;
    for (const Box& b : layout.boxes) {
        Node* n = root->createChild("box");
        n->setLocalPosition(b.center / kRootScale);
        n->addComponent<BoxCollider2D>(b.size / kRootScale)->setTrigger(b.trigger);
        auto* r = n->addComponent<Recorder>();
        r->out = &out;
        r->id = id++;
    }
    Node* container = root->createChild("balls");
    std::vector<Node*> balls;
    for (const Ball& b : layout.balls) {
        Node* n = container->createChild("ball");
        n->setLocalPosition(b.position / kRootScale);
        n->addComponent<Rigidbody2D>()->setVelocity(b.velocity);
        n->getComponent<Rigidbody2D>()->setMinBounceAngle(3);
        n->addComponent<CircleCollider2D>(kRadius / kRootScale);
        auto* r = n->addComponent<Recorder>();
        r->out = &out;
        r->id = id++;
        balls.push_back(n);
    }
    for (int s = 0; s < kSteps; ++s) {
        // A ball moved by hand now and then: the sync must see it whichever thread syncs it.
        Node* moved = balls[static_cast<size_t>(s * 37) % balls.size()];
        moved->setLocalPosition(Vec3{0, 1.0f, 0});
        physics->fixedStep(kStep);
    }
    for (const Node* n : balls) {
        put(out, n->position().xy());
        out.push_back(bits(n->rotation()));
        put(out, n->getComponent<Rigidbody2D>()->velocity());
    }
    return out;
}

struct ThreadCase {
    const char* name;
    Field field;
};
void PrintTo(const ThreadCase& c, std::ostream* os) { *os << c.name; }

class SameOnAnyThreads : public ::testing::TestWithParam<ThreadCase> {};

TEST_P(SameOnAnyThreads, SolverStepMatchesTheSerialStepBitForBit) {
    const std::vector<uint32_t> serial = runSolver(GetParam().field, 1);
    ASSERT_GT(serial.size(), static_cast<size_t>(kBalls * 6 + kSteps));
    for (const int threads : {2, 3, 5}) {
        const std::vector<uint32_t> spread = runSolver(GetParam().field, threads);
        ASSERT_EQ(spread.size(), serial.size()) << threads << " threads";
        EXPECT_TRUE(spread == serial) << threads << " threads";
    }
}

TEST_P(SameOnAnyThreads, NodeStepMatchesTheSerialStepBitForBit) {
    const std::vector<uint32_t> serial = runNodes(GetParam().field, 1);
    ASSERT_GT(serial.size(), static_cast<size_t>(kBalls * 5));
    for (const int threads : {2, 3, 5}) {
        const std::vector<uint32_t> spread = runNodes(GetParam().field, threads);
        ASSERT_EQ(spread.size(), serial.size()) << threads << " threads";
        EXPECT_TRUE(spread == serial) << threads << " threads";
    }
}

TEST(PhysicsThreads, AFewBallsStayOnTheCallerAndAVolleySpreads) {
    PhysicsWorldDef def;
    def.threads = 3;
    PhysicsWorld world(def);
    TestField field;
    field.build(world);
    const struct {
        int balls;  // in all, after this row's
        int threadsUsed;
    } rows[] = {{40, 1}, {255, 1}, {600, 3}};
    int made = 0;
    for (const auto& row : rows) {
        for (; made < row.balls; ++made)
            test::makeBall(world, {field.left + 4 + static_cast<float>(made % 100), 10 + made / 100 * 6.0f},
                           {kSpeed, kSpeed}, 1);
        world.step(kStep);
        EXPECT_EQ(world.threadsUsed(), row.threadsUsed) << row.balls << " balls";
    }
}

INSTANTIATE_TEST_SUITE_P(Fields, SameOnAnyThreads,
                         ::testing::Values(ThreadCase{"Level", Field::Level}, ThreadCase{"Lattice", Field::Lattice},
                                           ThreadCase{"RandomFill", Field::RandomFill}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace nv
