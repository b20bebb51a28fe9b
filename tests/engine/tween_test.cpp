/*
 * Checks the tween manager from outside by making tweens and sequences on nodes of a small test
 * world, stepping that world a given number of frames and comparing the resulting values, handle
 * states and callback counts. One step is 1/60 s, so the frame counts in the tests are durations
 * times 60. The fixture gives each test a fresh world with one node, and the table suites run one
 * body over rows of inputs and expected results. Tests chain settings before the first step, since
 * a tween begins to play at the next update.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/block_pool.hpp"
#include "engine/core/log.hpp"
#include "engine/core/tween_manager.hpp"
#include "engine/core/world.hpp"
#include "test_world.hpp"

namespace nv {
namespace {

using Values = std::array<float, 4>;

// The framework builds a new fixture object for each test and each table row, so tweens, the frame
// counter and the time scale never leak from one test into the next.
class Tweens : public ::testing::Test {
protected:
    // Must stay declared before node: members are initialised in declaration order, and node's
    // initialiser calls into the world.
    std::unique_ptr<World> world = test::makeWorld();
    // A plain pointer, as the world owns its nodes. A test that destroys nodes makes extra ones
    // for that purpose and leaves this one alive.
    Node* node = world->createNode("n");
    TweenManager& tweens() { return world->tweens(); }
    // Reads the world position. In most tests the node has no parent, so world and local x agree
    // there.
    float x() const { return node->position().x; }
};

// Every target, each with awkward numbers, under a moved and scaled parent so
// that world and local values differ. The last frame must leave the node as
// setting the end value directly would: exactly, except that world values pass
// through the parent's transform and back each frame.
struct TargetCase {
    // Becomes the last part of the test's name, so it has to be unique in its table and made of
    // letters, digits or underscores.
    const char* name;
    // Starts the tween under test. The float pointer is the test's local variable, which just the
    // "float" row uses; the other rows ignore it.
    std::function<TweenRef(TweenManager&, Node*, float*)> make;
    // Sets the end value directly, without a tween, on the twin node or twin float that serves as
    // the reference.
    std::function<void(Node&, float&)> place;
    // Reduces whatever the row animates to four floats, with zeros in the unused places, so that a
    // single comparison loop serves positions, scales, angles and plain floats.
    std::function<Values(const Node&, float)> read;
    // The allowed difference per axis. The default of 0 demands equality, and rows that read world
    // values set kWorld instead.
    float tolerance = 0;
};

Values v3(Vec3 v) { return {v.x, v.y, v.z, 0}; }
Values readPosition(const Node& n, float) { return v3(n.position()); }
Values readLocal(const Node& n, float) { return v3(n.localPosition()); }
Values readScale(const Node& n, float) { return v3(n.localScale()); }
constexpr float kWorld = 1e-5f;

// In each row, make and place have to name the same end value, and the duration has to stay 0.5 s
// because the test counts on 30 frames.
const TargetCase kTargets[] = {
    {"move",
     [](TweenManager& t, Node* n, float*) {
         return t.move(n, {0.1f, -3.3f, 0.7f}, 0.5f);
     },
     [](Node& n, float&) {
         n.setPosition({0.1f, -3.3f, 0.7f});
     },
     readPosition, kWorld},
    {"moveX", [](TweenManager& t, Node* n, float*) { return t.moveX(n, 0.3f, 0.5f); },
     [](Node& n, float&) {
         // Takes y and z from the twin's current world position, so this must run after the twin
         // has been put at the start. Under a rotated parent, changing world x alone alters both
         // local x and local y.
         n.setPosition({0.3f, n.position().y, n.position().z});
     },
     readPosition, kWorld},
    {"moveY", [](TweenManager& t, Node* n, float*) { return t.moveY(n, -0.7f, 0.5f); },
     [](Node& n, float&) {
         n.setPosition({n.position().x, -0.7f, n.position().z});
     },
     readPosition, kWorld},
    {"localMove",
     [](TweenManager& t, Node* n, float*) {
         return t.localMove(n, {0.1f, 0.2f, 0.3f}, 0.5f);
     },
     [](Node& n, float&) {
         n.setLocalPosition({0.1f, 0.2f, 0.3f});
     },
     readLocal},
    {"localMoveX", [](TweenManager& t, Node* n, float*) { return t.localMoveX(n, 0.3f, 0.5f); },
     [](Node& n, float&) {
         // The 0.5 and 0 repeat the local start position that the test gives both nodes. Changing
         // the start there means changing it here and in the localMoveY row.
         n.setLocalPosition({0.3f, 0.5f, 0});
     },
     readLocal},
    {"localMoveY", [](TweenManager& t, Node* n, float*) { return t.localMoveY(n, 0.3f, 0.5f); },
     [](Node& n, float&) {
         n.setLocalPosition({0.5f, 0.3f, 0});
     },
     readLocal},
    {"scale",
     [](TweenManager& t, Node* n, float*) {
         return t.scale(n, {0.3f, 1.7f, 1}, 0.5f);
     },
     [](Node& n, float&) {
         n.setLocalScale({0.3f, 1.7f, 1});
     },
     readScale},
    {"scaleUniform", [](TweenManager& t, Node* n, float*) { return t.scaleUniform(n, 0.1f, 0.5f); },
     [](Node& n, float&) {
         // One number goes to three axes, z included, unlike the "scale" row, which leaves z at 1.
         n.setLocalScale({0.1f, 0.1f, 0.1f});
     },
     readScale},
    {"rotate", [](TweenManager& t, Node* n, float*) { return t.rotate(n, 33.3f, 0.5f); },
     [](Node& n, float&) { n.setRotation(33.3f); },
     [](const Node& n, float) {
         return Values{n.rotation(), 0, 0, 0};
     },
     kWorld},
    {"localRotate", [](TweenManager& t, Node* n, float*) { return t.localRotate(n, -0.1f, 0.5f); },
     [](Node& n, float&) { n.setLocalRotation(-0.1f); },
     [](const Node& n, float) {
         return Values{n.localRotation(), 0, 0, 0};
     }},
    {"float",
     [](TweenManager& t, Node* n, float* f) {
         // The getter and setter reach the value through a captured pointer, so the float has to
         // outlive the tween. The node is passed as owner and is not itself changed.
         return t.tweenFloat(
             n, [f] { return *f; }, [f](float v) { *f = v; }, 0.3f, 0.5f);
     },
     [](Node&, float& f) { f = 0.3f; },
     [](const Node&, float f) {
         return Values{f, 0, 0, 0};
     }},
};

class TweenTargets : public Tweens, public ::testing::WithParamInterface<TargetCase> {};

// Compares the animated node with a twin that was set directly. Both hang under the same parent
// and start alike, so rounding in the parent's transform affects the expected value as well.
TEST_P(TweenTargets, LandExactlyOnTheEndValueAtTheEndFrame) {
    const TargetCase& c = GetParam();
    Node* parent = world->createNode("parent");
    parent->setLocalPosition({10, 5, 0});
    parent->setLocalScale({2, 2, 1});
    parent->setLocalRotation(30);
    Node* twin = parent->createChild("twin");
    node->setParent(parent, false);
    // Done after the reparenting, so both nodes have the same local start whatever setParent did
    // to the position.
    for (Node* n : {node, twin}) n->setLocalPosition({0.5f, 0.5f, 0});
    float value = 0.9f, twinValue = 0.9f;
    c.place(*twin, twinValue);
    const Values end = c.read(*twin, twinValue);
    int completions = 0;
    TweenRef t = c.make(tweens(), node, &value).onComplete([&] { ++completions; });
    const Values start = c.read(*node, value);
    // One frame short of the end. With the default out-quad ease the progress is 1 - (1/30)^2,
    // about 0.9989, so the value is close to the end but must not equal it yet.
    world->step(29);
    EXPECT_NE(c.read(*node, value), end) << "0.5 s is 30 frames";
    EXPECT_NE(c.read(*node, value), start);
    EXPECT_TRUE(t.isActive());
    world->step(1);
    // EXPECT_NEAR with a tolerance of 0 passes just for equal values, so this one line covers the
    // exact rows and the world rows.
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(c.read(*node, value)[i], end[i], c.tolerance) << "axis " << i;
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(t.isActive());
    // Further frames show that a finished tween neither reports completion again nor remains in
    // the manager's count.
    world->step(5);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(tweens().activeCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Table, TweenTargets, ::testing::ValuesIn(kTargets),
                         [](const auto& info) { return std::string(info.param.name); });

// Covers the two value types the table leaves out. 0.25 s is 15 frames, split 8 + 7 so that the
// first check falls while the alpha is still on its way down to 0.3.
TEST_F(Tweens, Vec3AndColourTweensEndExactly) {
    Vec3 v{1, 2, 3};
    Color c = Color::white();
    tweens().tweenVec3(
        node, [&] { return v; }, [&](Vec3 n) { v = n; }, {0.1f, 0.2f, 0.3f}, 0.25f);
    tweens().tweenColor(
        node, [&] { return c; }, [&](Color n) { c = n; }, Color::hex(0x336699, 0.3f), 0.25f);
    world->step(8);
    EXPECT_GT(c.a, 0.3f);
    world->step(7);
    EXPECT_EQ(v, (Vec3{0.1f, 0.2f, 0.3f}));
    EXPECT_EQ(c, Color::hex(0x336699, 0.3f));
}

struct EaseCase {
    const char* name;
    Ease ease;
    // A fraction of the distance, not a value: the test runs 0 to 10 and multiplies by it. It may
    // exceed 1, as for out-back, where the halfway value is about 10.877.
    float atHalf;  // progress after half the duration
};

class TweenEases : public Tweens, public ::testing::WithParamInterface<EaseCase> {};

TEST_P(TweenEases, HalfwayValueFollowsTheCurve) {
    float v = 0;
    tweens()
        .tweenFloat(
            node, [&] { return v; }, [&](float n) { v = n; }, 10, 1)
        .setEase(GetParam().ease);
    world->step(30);
    EXPECT_NEAR(v, 10 * GetParam().atHalf, 1e-3);
    world->step(30);
    // Equality, not nearness: whatever the curve gives at its end, the last frame has to write the
    // end value itself.
    EXPECT_EQ(v, 10);
}

// out-back: 1 + 2.70158 (t - 1)^3 + 1.70158 (t - 1)^2 at t = 0.5.
INSTANTIATE_TEST_SUITE_P(
    Table, TweenEases,
    ::testing::Values(EaseCase{"linear", Ease::Linear, 0.5f}, EaseCase{"inQuad", Ease::InQuad, 0.25f},
                      EaseCase{"outQuad", Ease::OutQuad, 0.75f}, EaseCase{"outSine", Ease::OutSine, 0.70710678f},
                      EaseCase{"inOutSine", Ease::InOutSine, 0.5f}, EaseCase{"outBack", Ease::OutBack, 1.0876975f}),
    [](const auto& info) { return std::string(info.param.name); });

// No setEase here. Out-quad at half time gives 1 - 0.5^2 = 0.75, hence 7.5 of 10, where linear
// would give 5.
TEST_F(Tweens, DefaultEaseIsOutQuad) {
    tweens().moveX(node, 10, 1);
    world->step(30);
    EXPECT_NEAR(x(), 7.5f, 1e-3);
}

// The out-back curve peaks at about 1.10 near 58% of the duration. The frames sample it at steps
// of 1/60, so the bound is set a little lower, at 1.09.
TEST_F(Tweens, OutBackOvershootsThenSettles) {
    float v = 0, peak = 0;
    tweens()
        .tweenFloat(
            node, [&] { return v; }, [&](float n) { v = n; }, 1, 1)
        .setEase(Ease::OutBack)
        .onUpdate([&] { peak = std::max(peak, v); });
    world->step(60);
    EXPECT_GT(peak, 1.09f);
    EXPECT_EQ(v, 1);
}

// Two equal tweens differ just in setRealtime. At time scale 0 the realtime one finishes in 30
// frames while the other stays at 0, still active and waiting for game time.
TEST_F(Tweens, RealtimeTweensPlayWhileTimeIsStopped) {
    Node* other = world->createNode("other");
    world->time.timeScale = 0;
    tweens().moveX(node, 5, 0.5f).setRealtime();
    TweenRef gameTime = tweens().moveX(other, 5, 0.5f);
    world->step(30);
    EXPECT_EQ(x(), 5);
    EXPECT_EQ(other->position().x, 0);
    EXPECT_TRUE(gameTime.isActive());
    // The waiting tween has used none of its 0.5 s, and each frame now brings 2/60 s, so it needs
    // 15 frames.
    world->time.timeScale = 2;
    world->step(15);
    EXPECT_EQ(other->position().x, 5) << "at double speed 0.5 s of game time takes 15 frames";
}

// Expected values for the three loop types. After 1.25 s the second loop is a quarter done:
// restart gives 0.25, yoyo 1 - 0.25 = 0.75, and incremental 1 + 0.25 = 1.25.
struct LoopCase {
    const char* name;
    LoopType type;
    float at1_25;  // linear 0 -> 1 over 1 s, two loops
    float atEnd;
};

class TweenLoops : public Tweens, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(TweenLoops, SecondLoopFollowsTheLoopType) {
    int completions = 0;
    TweenRef t = tweens().moveX(node, 1, 1).setEase(Ease::Linear).setLoops(2, GetParam().type).onComplete([&] {
        ++completions;
    });
    world->step(75);
    EXPECT_NEAR(x(), GetParam().at1_25, 1e-4);
    // The first loop ended 15 frames ago, so a zero here proves that onComplete waits for the last
    // loop and does not fire once per loop.
    EXPECT_EQ(completions, 0);
    world->step(45);
    EXPECT_FLOAT_EQ(x(), GetParam().atEnd);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(t.isActive());
}

INSTANTIATE_TEST_SUITE_P(Table, TweenLoops,
                         ::testing::Values(LoopCase{"restart", LoopType::Restart, 0.25f, 1},
                                           LoopCase{"yoyo", LoopType::Yoyo, 0.75f, 0},
                                           LoopCase{"incremental", LoopType::Incremental, 1.25f, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// A loop count of -1 never ends. 150 frames are 2.5 turns from 10 degrees, so rotation() has to
// return 910: angles keep growing and are not wrapped at 360.
TEST_F(Tweens, IncrementalRelativeRotationKeepsSpinning) {
    node->setRotation(10);
    TweenRef spin =
        tweens().rotate(node, 360, 1).setRelative().setEase(Ease::Linear).setLoops(-1, LoopType::Incremental);
    world->step(150);
    EXPECT_NEAR(node->rotation(), 10 + 2.5f * 360, 1e-2);
    EXPECT_TRUE(spin.isPlaying());
}

TEST_F(Tweens, RelativeRotateAddsToTheStart) {
    node->setRotation(30);
    tweens().rotate(node, 90, 0.5f).setRelative();
    world->step(30);
    EXPECT_FLOAT_EQ(node->rotation(), 120);
}

// Halfway from 350 to 0 is 175. Taking the short way, 10 degrees forward through 360, would give
// 355 instead.
TEST_F(Tweens, AbsoluteRotateGoesStraightThroughTheNumbers) {
    node->setRotation(350);
    tweens().rotate(node, 0, 1).setEase(Ease::Linear);
    world->step(30);
    EXPECT_NEAR(node->rotation(), 175, 1e-3) << "no shortest way round";
}

// The delay lasts 30 frames and the node is moved at frame 10. The relative tween therefore starts
// from 10 and ends at 15; a start read at creation would have ended at 5.
TEST_F(Tweens, StartIsReadWhenTheDelayEnds) {
    tweens().moveX(node, 5, 1).setRelative().setDelay(0.5f);
    world->step(10);
    EXPECT_EQ(x(), 0);
    node->setPosition({10, 0, 0});
    world->step(80);
    EXPECT_FLOAT_EQ(x(), 15);
}

// Both tweens are made at once on the same axis. The second waits 60 frames and then reads 5 as
// its start, so at frame 90 it is half done in time and 0.75 of the way from 5 to 10.
TEST_F(Tweens, ChainedTweensPickUpWhereTheLastStopped) {
    tweens().moveX(node, 5, 1);
    tweens().moveX(node, 10, 1).setDelay(1);
    world->step(90);
    EXPECT_NEAR(x(), 5 + 5 * 0.75f, 1e-3);
    world->step(30);
    EXPECT_FLOAT_EQ(x(), 10);
}

// A tween of zero duration writes its value when it is made but lives until the next update. That
// gap lets onComplete be attached afterwards and still fire once.
TEST_F(Tweens, ZeroDurationSetsTheValueAtOnce) {
    int completions = 0;
    TweenRef t = tweens().scaleUniform(node, 0, 0).onComplete([&] { ++completions; });
    EXPECT_EQ(node->localScale(), (Vec3{0, 0, 0})) << "before any frame";
    EXPECT_TRUE(t.isActive()) << "the handle still takes settings until the next update";
    world->step();
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(t.isActive());
    // A different scale set by hand must survive the next step, which shows that the finished
    // tween no longer writes.
    node->setLocalScale({3, 3, 3});
    world->step();
    EXPECT_EQ(node->localScale(), (Vec3{3, 3, 3}));
}

// The value was already applied at creation. The update that ends the tween must not write 4 over
// the 7 set in between.
TEST_F(Tweens, ZeroDurationValueIsNotWrittenAgainAtTheNextUpdate) {
    tweens().moveX(node, 4, 0);
    node->setPosition({7, 0, 0});
    world->step();
    EXPECT_EQ(x(), 7);
}

// Each setting chained after the immediate write corrects it at once. setRelative turns the 5 into
// 2 + 5 = 7, and setDelay restores the old value until 30 frames have passed.
TEST_F(Tweens, ZeroDurationHonoursSettingsChainedAfterIt) {
    node->setPosition({2, 0, 0});
    tweens().moveX(node, 5, 0).setRelative();
    EXPECT_EQ(x(), 7);
    Node* late = world->createNode("late");
    tweens().moveX(late, 5, 0).setDelay(0.5f);
    EXPECT_EQ(late->position().x, 0) << "a delay puts the value back until it is due";
    world->step(29);
    EXPECT_EQ(late->position().x, 0);
    world->step(1);
    EXPECT_EQ(late->position().x, 5);
}

TEST_F(Tweens, ZeroDurationMadeInsideACallbackAppliesAtOnce) {
    // A value that neither the start nor the end can produce, so a callback that never ran fails
    // the check.
    float seen = -1;
    tweens().moveX(node, 1, 0.1f).onComplete([&] {
        tweens().moveY(node, 9, 0);
        // Read inside the callback, right after the call, so no later update could have applied
        // the value.
        seen = node->position().y;
    });
    world->step(6);
    EXPECT_EQ(seen, 9);
}

// Inputs for one punch. The scale flag picks punchScale or punchPosition, and an elasticity of 0
// also changes what the test expects of the lowest point.
struct PunchCase {
    const char* name;
    bool scale;
    int vibrato;
    float elasticity;
};

class TweenPunches : public Tweens, public ::testing::WithParamInterface<PunchCase> {};

// A punch swings out by the given vector and comes back. It lasts 0.6 s, or 36 frames: 35 are
// sampled in the loop and the last has to restore the start exactly.
TEST_P(TweenPunches, SwingAroundTheStartAndReturnExactly) {
    const PunchCase c = GetParam();
    const Vec3 start{1.3f, 0.7f, 1};
    const auto read = [&] { return c.scale ? node->localScale() : node->localPosition(); };
    if (c.scale)
        node->setLocalScale(start);
    else
        node->setLocalPosition(start);
    if (c.scale)
        tweens().punchScale(node, {0.5f, 0.5f, 0}, 0.6f, c.vibrato, c.elasticity);
    else
        tweens().punchPosition(node, {0.5f, 0.5f, 0}, 0.6f, c.vibrato, c.elasticity);
    // Both extremes start at 0, the offset at the start, so lowest stays 0 when the value never
    // passes below it.
    float highest = 0, lowest = 0;
    for (int i = 0; i < 35; ++i) {
        world->step();
        highest = std::max(highest, read().x - start.x);
        lowest = std::min(lowest, read().x - start.x);
        EXPECT_FLOAT_EQ(read().z, start.z) << "an axis with no punch stays";
    }
    EXPECT_GT(highest, 0.2f);
    if (c.elasticity == 0)
        EXPECT_GE(lowest, 0) << "no elasticity: never past the start";
    else
        EXPECT_LT(lowest, -0.05f);
    world->step();
    EXPECT_EQ(read(), start);
}

INSTANTIATE_TEST_SUITE_P(Table, TweenPunches,
                         ::testing::Values(PunchCase{"scale", true, 10, 1}, PunchCase{"scaleStiff", true, 5, 0},
                                           PunchCase{"position", false, 10, 0.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

// Two hops of height 2 share 60 frames, 30 each. Frame 15 is the top of the first, at y = 1 + 2 =
// 3 and a quarter of the way along x; at frame 30 the node is back on the ground line.
TEST_F(Tweens, JumpHopsAndLandsOnTheEnd) {
    node->setPosition({0, 1, 0});
    // Lies below any height the jump reaches, so the first update replaces it.
    float peak = -100;
    tweens().jump(node, {4, 1, 0}, 2, 2, 1).setEase(Ease::Linear).onUpdate([&] {
        peak = std::max(peak, node->position().y);
    });
    world->step(15);
    EXPECT_NEAR(node->position().y, 3, 1e-3) << "the middle of the first hop";
    EXPECT_NEAR(x(), 1, 1e-3);
    world->step(15);
    EXPECT_NEAR(node->position().y, 1, 1e-3) << "between hops";
    world->step(30);
    EXPECT_EQ(node->position(), (Vec3{4, 1, 0}));
    EXPECT_NEAR(peak, 3, 1e-3);
}

// Times in seconds: x runs 0 to 0.5, the interval ends at 0.75 where the callback sits, scale
// joins there and runs to 1.25, and y follows to 1.5. The two inserts use absolute times and do
// not move the rest.
TEST_F(Tweens, SequencePlacesAppendJoinIntervalInsertAndCallbacks) {
    std::vector<std::string> log;
    // Builds a callback that logs its label with the frame it ran in, such as "cb@45". The label
    // is captured by value because the argument is gone by the time the callback runs.
    const auto note = [&](std::string what) {
        return [&log, what, this] { log.push_back(what + "@" + std::to_string(world->time.frameCount)); };
    };
    Node* other = world->createNode("other");
    SequenceRef s = tweens().sequence();
    s.append(tweens().moveX(node, 1, 0.5f).setEase(Ease::Linear).onComplete(note("x")))
        .appendInterval(0.25f)
        .appendCallback(note("cb"))
        .join(tweens().scaleUniform(node, 2, 0.5f).setEase(Ease::Linear).onComplete(note("scale")))
        .append(tweens().moveY(node, 1, 0.25f).setEase(Ease::Linear).onComplete(note("y")))
        .insert(0.25f, tweens().moveX(other, 1, 0.25f).onComplete(note("other")))
        .insertCallback(0.1f, note("early"))
        .onComplete(note("seq"));
    world->step(30);
    EXPECT_EQ(x(), 1);
    EXPECT_EQ(node->localScale().x, 1) << "the joined tween waits for the callback's time";
    world->step(30);
    // Frame 60 is 1.0 s, halfway through the joined scale tween from 1 to 2. The y tween is still
    // waiting for it to end.
    EXPECT_NEAR(node->localScale().x, 1.5f, 1e-4);
    EXPECT_EQ(node->position().y, 0);
    world->step(30);
    EXPECT_EQ(node->position().y, 1);
    EXPECT_EQ(other->position().x, 1);
    // Pins the order within a frame as well as the times: "x" before "other" at frame 30, and the
    // sequence's own completion after that of its last tween.
    EXPECT_EQ(log, (std::vector<std::string>{"early@6", "x@30", "other@30", "cb@45", "scale@75", "y@90", "seq@90"}));
    EXPECT_FALSE(s.isActive());
}

struct CarryCase {
    const char* name;
    std::function<void(TweenManager&, Node*)> make;
    int frames;
    float x;
};

class TweenCarry : public Tweens, public ::testing::WithParamInterface<CarryCase> {};

// A tween of 0.1 s covers 1/6 of its distance per frame. If the time left over at a boundary were
// dropped, each result would be off by that sixth, far more than the tolerance.
TEST_P(TweenCarry, NoTimeIsLostAtBoundaries) {
    GetParam().make(tweens(), node);
    world->step(GetParam().frames);
    EXPECT_NEAR(x(), GetParam().x, 1e-3);
}

// Each boundary falls inside frame 7 (0.1 s is 6 frames); the rest of that frame goes on to what follows.
INSTANTIATE_TEST_SUITE_P(
    Table, TweenCarry,
    ::testing::Values(CarryCase{"sequenceStep",
                                [](TweenManager& t, Node* n) {
                                    // The second tween starts from the 1 the first one reached, so
                                    // one frame of it gives 1 + 1/6.
                                    t.sequence()
                                        .append(t.moveX(n, 1, 0.1f).setEase(Ease::Linear))
                                        .append(t.moveX(n, 2, 0.1f).setEase(Ease::Linear));
                                },
                                7, 1 + 1.0f / 6},
                      CarryCase{"loop",
                                [](TweenManager& t, Node* n) { t.moveX(n, 1, 0.1f).setEase(Ease::Linear).setLoops(3); },
                                7, 1.0f / 6},
                      CarryCase{"sequenceLoop",
                                [](TweenManager& t, Node* n) {
                                    // No loop type is given, and the expected 1/6 means restart:
                                    // after the same frame yoyo would stand at 5/6 and incremental
                                    // at 7/6.
                                    t.sequence().append(t.moveX(n, 1, 0.1f).setEase(Ease::Linear)).setLoops(2);
                                },
                                7, 1.0f / 6},
                      CarryCase{"afterInterval",
                                [](TweenManager& t, Node* n) {
                                    t.sequence().appendInterval(0.1f).append(t.moveX(n, 1, 0.1f).setEase(Ease::Linear));
                                },
                                7, 1.0f / 6}),
    [](const auto& info) { return std::string(info.param.name); });

// One pass lasts 60 frames, so frame 75 is a quarter into the second. A restart puts y back to 0
// and has x at half again, and the callback runs once per pass.
TEST_F(Tweens, SequenceLoopsRewindOrTurnBack) {
    int calls = 0;
    SequenceRef s = tweens().sequence();
    s.append(tweens().moveX(node, 1, 0.5f).setEase(Ease::Linear))
        .append(tweens().moveY(node, 1, 0.5f).setEase(Ease::Linear))
        .appendCallback([&] { ++calls; })
        .setLoops(2, LoopType::Restart);
    world->step(75);
    EXPECT_NEAR(x(), 0.5f, 1e-3) << "a restart puts every tween back to its start";
    EXPECT_EQ(node->position().y, 0);
    world->step(45);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(node->position(), (Vec3{1, 1, 0}));

    Node* yoyo = world->createNode("yoyo");
    tweens()
        .sequence()
        .append(tweens().moveX(yoyo, 1, 0.5f).setEase(Ease::Linear))
        .append(tweens().moveY(yoyo, 1, 0.5f).setEase(Ease::Linear))
        .setLoops(2, LoopType::Yoyo);
    // A quarter into the way back is the same as 0.75 s into the way out: x is still at 1 and y is
    // halfway.
    world->step(75);
    EXPECT_EQ(yoyo->position().x, 1);
    EXPECT_NEAR(yoyo->position().y, 0.5f, 1e-3) << "the way back undoes the last tween first";
    world->step(45);
    EXPECT_EQ(yoyo->position(), (Vec3{0, 0, 0}));
}

TEST_F(Tweens, IncrementalSequenceCarriesOnFromTheLastLoop) {
    tweens().sequence().append(tweens().moveX(node, 1, 0.5f).setEase(Ease::Linear)).setLoops(3, LoopType::Incremental);
    world->step(90);
    EXPECT_FLOAT_EQ(x(), 3);
}

// Once a tween has been appended, its own handle stands for the whole sequence: killing it ends
// the sequence, too. Without the completion flag, x stays where it was and the callback is
// dropped.
TEST_F(Tweens, SequenceIsKilledAsAUnit) {
    TweenRef inner = tweens().moveX(node, 1, 1);
    SequenceRef s = tweens().sequence();
    bool called = false;
    s.append(inner).appendCallback([&] { called = true; });
    world->step(10);
    const float at = x();
    inner.kill();
    EXPECT_FALSE(s.isActive());
    EXPECT_FALSE(inner.isActive());
    world->step(80);
    EXPECT_EQ(x(), at);
    EXPECT_FALSE(called);
}

// Sets up four cases under one destroyed parent: a tween on it, one on its child, a delayed value
// tween owned by the child, and a sequence owned by the parent. None may call back afterwards.
TEST_F(Tweens, DestroyedTargetEndsItsTweensQuietly) {
    Node* parent = world->createNode("parent");
    Node* kid = parent->createChild("kid");
    int calls = 0;
    float v = 0;
    TweenRef own = tweens().moveX(parent, 5, 1).onComplete([&] { ++calls; });
    TweenRef child = tweens().scaleUniform(kid, 5, 1).onComplete([&] { ++calls; });
    // The setter counts as a call as well, so the final zero also proves that no value was written
    // for a dead owner. Its delay ends at frame 30, long after the destruction at frame 10.
    const auto setAndCount = [&](float n) {
        v = n;
        ++calls;
    };
    TweenRef generic = tweens()
                           .tweenFloat(
                               kid, [&] { return v; }, setAndCount, 1, 1)
                           .setDelay(0.5f);
    SequenceRef seq = tweens().sequence(parent);
    seq.appendInterval(0.5f).appendCallback([&] { ++calls; });
    world->step(10);
    world->destroy(parent);
    world->step();
    EXPECT_FALSE(own.isActive());
    EXPECT_FALSE(child.isActive()) << "a child dies with its parent";
    EXPECT_FALSE(generic.isActive());
    EXPECT_FALSE(seq.isActive());
    world->step(120);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(tweens().activeCount(), 0u);
    // Dead handles accept the whole chain and ignore it. Even kill(true) must not fire the
    // onComplete just passed in.
    own.setEase(Ease::Linear).setLoops(3).onComplete([&] { ++calls; }).kill(true);
    EXPECT_EQ(calls, 0);
}

// The sequence is made without an owner node, so the death of one tween's target does not end it.
// The second tween still starts at 0.25 s, and the callback follows at 0.5 s.
TEST_F(Tweens, TweenInsideASequenceWhoseNodeDiesIsSkipped) {
    Node* doomed = world->createNode("doomed");
    int calls = 0;
    tweens()
        .sequence()
        .append(tweens().moveX(doomed, 1, 0.25f))
        .append(tweens().moveX(node, 1, 0.25f))
        .appendCallback([&] { ++calls; });
    world->step(5);
    world->destroy(doomed);
    world->step(40);
    EXPECT_EQ(x(), 1) << "the rest of the sequence keeps its time";
    EXPECT_EQ(calls, 1);
}

// Expected outcome of killing halfway: plain killing leaves x at 2 of 4 with no completion, while
// completing jumps to 4 and reports once.
struct KillCase {
    const char* name;
    bool complete;
    float x;
    int completions;
};

class TweenKillAll : public Tweens, public ::testing::WithParamInterface<KillCase> {};

TEST_P(TweenKillAll, KillsOnlyThatOwner) {
    Node* other = world->createNode("other");
    int completions = 0;
    TweenRef a = tweens().moveX(node, 4, 1).setEase(Ease::Linear).onComplete([&] { ++completions; });
    TweenRef b = tweens().rotate(node, 360, 1).setRelative().setLoops(-1, LoopType::Incremental).setEase(Ease::Linear);
    TweenRef c = tweens().moveX(other, 4, 1);
    world->step(30);
    tweens().killAll(node, GetParam().complete);
    EXPECT_FALSE(a.isActive());
    EXPECT_FALSE(b.isActive());
    EXPECT_TRUE(c.isActive());
    EXPECT_FLOAT_EQ(x(), GetParam().x);
    EXPECT_EQ(completions, GetParam().completions);
    EXPECT_FALSE(tweens().isTweening(node));
    EXPECT_TRUE(tweens().isTweening(other));
    // Read after killAll, because completing the endless rotation may move it. The later
    // comparison just asks that it no longer turns.
    const float rotation = node->rotation();
    world->step(60);
    EXPECT_FLOAT_EQ(x(), GetParam().x);
    EXPECT_EQ(node->rotation(), rotation);
    EXPECT_EQ(completions, GetParam().completions);
    EXPECT_EQ(other->position().x, 4);
}

INSTANTIATE_TEST_SUITE_P(Table, TweenKillAll,
                         ::testing::Values(KillCase{"stop", false, 2, 0}, KillCase{"complete", true, 4, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// An endless tween has no final end to jump to. At 1.5 turns, completion goes on to the end of the
// current loop, at 2 × 360 = 720.
TEST_F(Tweens, CompletingAnEndlessTweenStopsAtTheEndOfItsLoop) {
    node->setRotation(0);
    TweenRef spin = tweens().rotate(node, 360, 1).setRelative().setLoops(-1, LoopType::Incremental);
    world->step(90);
    spin.kill(true);
    EXPECT_FLOAT_EQ(node->rotation(), 720);
}

// Killed at frame 10, inside the first tween. Completion has to run through the rest in order, so
// the callback comes before onComplete and both axes reach their ends.
TEST_F(Tweens, CompletingASequenceRunsItsRemainingCallbacks) {
    std::vector<int> order;
    SequenceRef s = tweens().sequence();
    s.append(tweens().moveX(node, 1, 1))
        .appendCallback([&] { order.push_back(1); })
        .append(tweens().moveY(node, 1, 1))
        .onComplete([&] { order.push_back(2); });
    world->step(10);
    s.kill(true);
    EXPECT_EQ(node->position(), (Vec3{1, 1, 0}));
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

// Changes the manager's tweens from inside its own update. Updates kill another tween and the
// running one, and a completion starts new tweens and completes a whole owner.
TEST_F(Tweens, CallbacksMayMakeAndKillTweensWhileTheyRun) {
    Node* other = world->createNode("other");
    TweenRef victim = tweens().moveX(other, 10, 1);
    TweenRef made;
    int madeAtFrame = -1;
    // Declared before it is assigned, because the callback captures it by reference and needs the
    // handle that the chain on the next line returns.
    TweenRef self;
    self = tweens().moveX(node, 1, 0.1f).onUpdate([&] {
        victim.kill();
        // Out-quad over 6 frames gives about 0.31 after the first and 0.56 after the second, so
        // this tween ends itself in frame 2, before the owner-wide kill in frame 3.
        if (x() > 0.5f) self.kill();
    });
    TweenRef maker = tweens().moveY(node, 1, 0.1f).onComplete([&] {
        made = tweens().moveY(other, 5, 0.5f);
        madeAtFrame = static_cast<int>(world->time.frameCount);
        for (int i = 0; i < 50; ++i) tweens().scaleUniform(other, 2, 1);  // grows the list during the loop
    });
    // 0.05 s is 3 frames, half of maker's length. Its completion finishes maker early, which
    // explains both the 3 in madeAtFrame and y already being 1.
    TweenRef completer = tweens().localMoveX(other, 1, 0.05f).onComplete([&] { tweens().killAll(node, true); });
    world->step(3);
    EXPECT_FALSE(victim.isActive());
    EXPECT_FALSE(self.isActive());
    EXPECT_FALSE(maker.isActive()) << "killed with completion by another tween's callback";
    EXPECT_EQ(node->position().y, 1);
    EXPECT_EQ(madeAtFrame, 3);
    EXPECT_EQ(other->position().y, 0) << "a tween made during the update waits for the next frame";
    world->step();
    EXPECT_GT(other->position().y, 0);
    EXPECT_TRUE(made.isActive());
}

// The first update asks for completion from within itself. The value jumps to 3 and onComplete
// runs once; the second step shows that the outer update does not finish it again.
TEST_F(Tweens, KillingItselfWithCompletionFromItsOwnCallbackFinishesOnce) {
    int completions = 0;
    TweenRef t;
    t = tweens().moveX(node, 3, 1).onUpdate([&] { t.kill(true); }).onComplete([&] { ++completions; });
    world->step(2);
    EXPECT_EQ(x(), 3);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(t.isActive());
}

TEST_F(Tweens, HandlesOfFinishedOrEmptyTweensDoNothing) {
    TweenRef t = tweens().moveX(node, 1, 0.1f);
    world->step(10);
    int calls = 0;
    // Two kinds of dead handle: one whose tween ended after 6 frames and one that never referred
    // to a tween.
    for (TweenRef r : {t, TweenRef{}}) {
        r.setEase(Ease::OutBack).setDelay(1).setLoops(-1, LoopType::Yoyo).setRelative().setRealtime();
        r.onComplete([&] { ++calls; }).onUpdate([&] { ++calls; });
        r.pause();
        r.play();
        r.kill(true);
        EXPECT_FALSE(r.isActive());
        EXPECT_FALSE(r.isPlaying());
    }
    // An empty sequence handle must also accept the chain. The callback given to it never runs.
    SequenceRef s;
    s.append(tweens().moveY(node, 1, 1)).appendInterval(1).appendCallback([&] { ++calls; }).setLoops(2);
    world->step(100);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(x(), 1);
}

// Compares the pool's count of used blocks before and after, so a tween, sequence or callback that
// is not released shows up as a difference.
TEST_F(Tweens, EndedTweensAndSequencesGiveTheirBlocksBack) {
    const size_t inUse = BlockPool::stats().inUse;
    Node* other = world->createNode("other");
    for (int i = 0; i < 20; ++i) {
        // The callback captures a node reference and 30 ints by value, so its captured state has
        // to be released along with the tween.
        tweens().moveX(node, static_cast<float>(i), 0.1f).onComplete([n = NodeRef(node), big = std::array<int, 30>{}] {
            (void)n;
            (void)big;
        });
        tweens().sequence(other).append(tweens().scaleUniform(other, 2, 0.05f)).appendCallback([] {});
    }
    EXPECT_GT(BlockPool::stats().inUse, inUse);
    world->step(30);
    EXPECT_EQ(tweens().activeCount(), 0u);
    EXPECT_EQ(BlockPool::stats().inUse, inUse);
}

// Reserves room first and then makes that many tweens of three kinds. The pool's chunk count must
// not grow, as growth would mean that memory was fetched during play.
TEST_F(Tweens, AReserveReadiesTheBlocksOfThatManyTweensOfEachKind) {
    if (!BlockPool::pooling()) GTEST_SKIP() << "plain build: every block is its own new and delete";
    constexpr int kEach = 300;  // more than a chunk of any of their classes holds
    std::vector<Node*> nodes;
    // The nodes are created before either count is read, so any memory they take is not charged to
    // the tweens.
    for (int i = 0; i < kEach; ++i) nodes.push_back(world->createNode("n"));
    const size_t inUse = BlockPool::stats().inUse;
    tweens().reserve(kEach, kEach, kEach);
    EXPECT_EQ(BlockPool::stats().inUse, inUse) << "the tweens made for the reserve are gone";
    const size_t chunks = BlockPool::stats().chunks;
    for (Node* n : nodes) {
        tweens().moveX(n, 1, 0.5f);
        // Also ends at x = 1, so the last check holds whichever of the two tweens writes x last.
        tweens().move(n, {1, 2, 0}, 0.5f);
        tweens().tweenColor(
            n, [] { return Color{}; }, [](Color) {}, Color{1, 1, 1, 1}, 0.5f);
    }
    EXPECT_EQ(tweens().activeCount(), 3u * kEach);
    EXPECT_EQ(BlockPool::stats().chunks, chunks);
    world->step(60);
    EXPECT_EQ(nodes.back()->position().x, 1) << "reserved blocks make working tweens";
}

// A paused tween is active but not playing. The 100 paused frames do not count, so 10 before and
// 50 after make up its 60.
TEST_F(Tweens, PausedTweensHoldStill) {
    TweenRef t = tweens().moveX(node, 1, 1);
    world->step(10);
    t.pause();
    const float at = x();
    EXPECT_TRUE(t.isActive());
    EXPECT_FALSE(t.isPlaying());
    world->step(100);
    EXPECT_EQ(x(), at);
    t.play();
    world->step(50);
    EXPECT_EQ(x(), 1);
}

TEST_F(Tweens, BadInputIsLoggedAndHarmless) {
    int expected = loggedProblems();
    // Expects exactly one new logged problem per call and raises the running total. It has to
    // follow each bad input directly, or the counts drift apart.
    const auto warned = [&](const char* what) { EXPECT_EQ(loggedProblems(), ++expected) << what; };
    EXPECT_FALSE(tweens().moveX(nullptr, 1, 1).isActive());
    warned("no node");
    tweens().moveX(node, 3, -1);
    warned("negative duration");
    EXPECT_EQ(x(), 3) << "a negative duration counts as 0";
    // A duration that is not a number is handled like a negative one: logged, counted as 0, and
    // the value applied at once.
    tweens().moveY(node, 3, std::nanf(""));
    warned("duration not a number");
    EXPECT_EQ(node->position().y, 3);
    EXPECT_FALSE(tweens()
                     .tweenFloat(
                         node, nullptr, [](float) {}, 1, 1)
                     .isActive());
    warned("no getter");

    TweenRef inner = tweens().scaleUniform(node, 2, 0.5f);
    SequenceRef s = tweens().sequence();
    SequenceRef outer = tweens().sequence();
    // The first append is valid, and just the second, of the sequence to itself, is logged. That
    // leaves inner owned by s for the next check.
    s.append(inner).append(s);
    warned("a sequence in itself");
    outer.append(inner);
    warned("a tween in two sequences");
    // Valid, so nothing is logged. It makes s a child of outer, and appending outer to s would
    // then close a circle.
    outer.append(s);
    s.append(outer);
    warned("a sequence inside its own child");
    // The loop count is reduced so that the tween plays once. It follows inner in s, from 0.5 s to
    // 1.5 s, which is why 90 frames are enough to finish both sequences.
    s.append(tweens().localMoveX(node, 1, 1).setLoops(-1));
    warned("an endless tween inside a sequence");
    s.appendInterval(-5);
    warned("a negative interval");
    // Two things are wrong in one call, the time and the empty handle, and each is logged. The
    // lambda adds one, so the total is raised by hand here.
    s.insert(std::nanf(""), TweenRef{});
    expected += 2;
    EXPECT_EQ(loggedProblems(), expected) << "a time that is not a number, and no tween";
    world->step(90);
    EXPECT_EQ(node->localScale().x, 2);
    EXPECT_EQ(node->localPosition().x, 1) << "the endless tween played once";
    EXPECT_FALSE(outer.isActive());
    EXPECT_FALSE(s.isActive());
}

// After one update the tween is already playing, so append leaves it out. It finishes on its own,
// and the sequence has nothing to play.
TEST_F(Tweens, PlayingTweenCannotJoinASequence) {
    TweenRef playing = tweens().moveX(node, 1, 1);
    world->step();
    SequenceRef s = tweens().sequence();
    s.append(playing);
    world->step(70);
    EXPECT_EQ(x(), 1) << "it carries on alone";
    EXPECT_FALSE(s.isActive()) << "the empty sequence ended at once";
}

// Making the second tween sets x to 5 at once, but joining the sequence has to undo that.
// Otherwise the first would run from 5 down to 1 and x would not be below 1 at frame 29.
TEST_F(Tweens, ZeroDurationTweenReplaysAtItsPlaceInASequence) {
    tweens().sequence().append(tweens().moveX(node, 1, 0.5f).setEase(Ease::Linear)).append(tweens().moveX(node, 5, 0));
    world->step(29);
    EXPECT_LT(x(), 1);
    world->step(1);
    EXPECT_EQ(x(), 5);
}

// The inner sequence takes 2 × 0.25 s and starts after the 0.5 s interval, so it covers frames 30
// to 60. Its incremental loops bring x to 2, and then y gets 15 frames.
TEST_F(Tweens, NestedSequencePlaysInsideItsParent) {
    SequenceRef inner = tweens().sequence();
    inner.append(tweens().moveX(node, 1, 0.25f).setEase(Ease::Linear)).setLoops(2, LoopType::Incremental);
    tweens().sequence().appendInterval(0.5f).append(inner).append(tweens().moveY(node, 1, 0.25f));
    world->step(29);
    EXPECT_EQ(x(), 0);
    world->step(31);
    EXPECT_FLOAT_EQ(x(), 2);
    // The y tween begins exactly at this frame, so the tolerance leaves room for a sliver of time
    // from rounding.
    EXPECT_NEAR(node->position().y, 0, 1e-4);
    world->step(15);
    EXPECT_EQ(node->position().y, 1);
}

}  // namespace
}  // namespace nv
