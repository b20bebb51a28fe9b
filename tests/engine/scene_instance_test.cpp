// The rule of a scene's single controller: T::instance is the last T woken in a loaded
// scene, and it is cleared when that object goes, however it goes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <type_traits>

#include "engine/core/scene_instance.hpp"
#include "engine/core/world.hpp"
#include "test_world.hpp"

namespace nv {
namespace {

class Controller : public SceneInstance<Controller> {
public:
    Controller() = default;
    Controller(const Controller& o) : SceneInstance(o) {}
};

// Overrides awake() and onDestroy() without a word about the instance, as game controllers do.
class BusyController : public SceneInstance<BusyController> {
public:
    BusyController() = default;
    BusyController(const BusyController& o) : SceneInstance(o) {}
    // The comparison is stored here because only its value at the moment of the call matters; the
    // test reads it afterwards.
    void awake() override { sawItselfInAwake = instance == this; }
    // The answer leaves through a pointer, since the test can look only once the object is gone.
    // While the pointer is null nothing is recorded.
    void onDestroy() override {
        if (sawItselfInOnDestroy) *sawItselfInOnDestroy = instance == this;
    }
    bool sawItselfInAwake = false;
    bool* sawItselfInOnDestroy = nullptr;  // outlives the object
};

class Other : public SceneInstance<Other> {
public:
    Other() = default;
    Other(const Other& o) : SceneInstance(o) {}
};

// The doubled parentheses make decltype yield an lvalue reference, so this asks whether an
// ordinary assignment to the variable would compile. Without them the type would count as a
// temporary, and the check would pass even for a plain writable pointer.
static_assert(!std::is_assignable_v<decltype((Controller::instance)), Controller*>, "only the engine sets an instance");

constexpr int kExtraScene = 1;

// The instance pointers are static and so shared by all tests in the process. Each test gets its
// own world, and the end of that world must leave them null for the next test. The extra scene is
// only registered here; its controller is made when a test loads the scene.
class SceneInstanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        world = test::makeWorld();
        world->scenes().registerScene(kExtraScene, "extra",
                                      [](Scene& s, World&) { s.createNode("controller")->addComponent<Controller>(); });
    }
    std::unique_ptr<World> world;
};

TEST_F(SceneInstanceTest, TheObjectWokenInALoadedSceneIsTheInstance) {
    EXPECT_EQ(Controller::instance, nullptr);
    auto* c = world->createNode("controller")->addComponent<Controller>();
    EXPECT_EQ(Controller::instance, c);
    EXPECT_EQ(Other::instance, nullptr) << "each type has its own";
}

TEST_F(SceneInstanceTest, AnInactiveTemplateNeverClaimsAndItsCopyDoes) {
    Node* holder = world->createNode("templates");
    // This must come before the component is added, or the controller would wake at once and claim
    // the instance.
    holder->setActive(false);
    Node* tpl = holder->createChild("controller");
    auto* inTemplate = tpl->addComponent<Controller>();
    world->step(2);
    EXPECT_EQ(Controller::instance, nullptr);

    // The copy does not hang under the inactive holder, so it wakes inside instantiate and has
    // claimed the instance before any frame is stepped.
    Node* copy = world->instantiate(*tpl);
    auto* live = copy->getComponent<Controller>();
    EXPECT_EQ(Controller::instance, live);
    EXPECT_NE(Controller::instance, inTemplate);

    world->destroyImmediate(holder);
    EXPECT_EQ(Controller::instance, live) << "a template that never woke cannot clear the live one";
}

TEST_F(SceneInstanceTest, AnObjectClaimsWhenItFirstWakesNotWhenItIsMade) {
    Node* n = world->createNode("controller");
    n->setActive(false);
    auto* c = n->addComponent<Controller>();
    EXPECT_EQ(Controller::instance, nullptr);
    // The first activation wakes the component within this call, so the claim can be checked
    // without a step.
    n->setActive(true);
    EXPECT_EQ(Controller::instance, c);
    n->setActive(false);
    EXPECT_EQ(Controller::instance, c) << "hiding the controller does not give the instance up";
}

TEST_F(SceneInstanceTest, AClassWithItsOwnAwakeAndOnDestroyStillClaimsAndReleases) {
    Node* n = world->createNode("controller");
    auto* c = n->addComponent<BusyController>();
    EXPECT_TRUE(c->sawItselfInAwake) << "claimed before awake() runs";
    bool sawItselfInOnDestroy = false;
    c->sawItselfInOnDestroy = &sawItselfInOnDestroy;
    world->destroyImmediate(n);
    EXPECT_TRUE(sawItselfInOnDestroy) << "released only after onDestroy() runs";
    EXPECT_EQ(BusyController::instance, nullptr);
}

TEST_F(SceneInstanceTest, ReloadingTheSceneHandsTheInstanceToTheNewController) {
    world->scenes().loadScene(kExtraScene);
    Controller* old = Controller::instance;
    ASSERT_NE(old, nullptr);
    // The raw pointer dangles after the reload, while a NodeRef turns null once its node is gone.
    // Comparing the old and new controller addresses would prove nothing, since a new object may
    // be placed where the old one was.
    const NodeRef oldNode(old->node());
    // The old controller must be gone before the new one wakes. Debug builds stop when two live
    // objects claim the same instance, so the wrong order would end the test here.
    world->scenes().loadScene(kExtraScene);
    EXPECT_EQ(oldNode.get(), nullptr);
    ASSERT_NE(Controller::instance, nullptr);
    EXPECT_EQ(Controller::instance->node()->scene(), world->scenes().getSceneByBuildIndex(kExtraScene));
}

// One way for a controller to go. The function may finish its work at once or leave it to the next
// few frames, as the test steps the world before it checks.
struct EndCase {
    const char* name;
    std::function<void(World&, Controller&)> end;
};
// GoogleTest finds this by argument lookup, so it must stay in the namespace of EndCase. Without
// it a parameter would be printed as raw bytes.
void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

// Takes the parameter through WithParamInterface because the fixture already derives from Test;
// TestWithParam would bring in a second Test base.
class InstanceEnds : public SceneInstanceTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(InstanceEnds, ClearsTheInstance) {
    // Loaded beside the scene the world already has, so there is still a scene to create nodes in
    // after the extra one is unloaded.
    Scene* extra = world->scenes().loadScene(kExtraScene, LoadMode::Additive);
    ASSERT_NE(extra, nullptr);
    Controller* c = Controller::instance;
    ASSERT_NE(c, nullptr);
    GetParam().end(*world, *c);
    if (world) world->step(3);  // deferred destroys and unloads finish within a few frames
    EXPECT_EQ(Controller::instance, nullptr);
    // The next one woken takes the place.
    if (!world) world = test::makeWorld();
    auto* next = world->createNode("controller")->addComponent<Controller>();
    EXPECT_EQ(Controller::instance, next);
}

INSTANTIATE_TEST_SUITE_P(
    Engine, InstanceEnds,
    ::testing::Values(EndCase{"DestroyedNode", [](World& w, Controller& c) { w.destroy(c.node()); }},
                      EndCase{"DestroyedNodeNow", [](World& w, Controller& c) { w.destroyImmediate(c.node()); }},
                      EndCase{"RemovedComponent", [](World& w, Controller& c) { w.destroy(&c); }},
                      EndCase{"RemovedComponentNow", [](World& w, Controller& c) { w.destroyImmediate(&c); }},
                      EndCase{"DestroyedParent",
                              [](World& w, Controller& c) {
                                  // The controller is moved under a new node and only that node is
                                  // destroyed, so the end has to reach the controller through its
                                  // parent.
                                  Node* parent = w.createNode("parent");
                                  c.node()->setParent(parent);
                                  w.destroy(parent);
                              }},
                      EndCase{"SceneUnloaded", [](World& w, Controller&) { w.scenes().unloadSceneAsync(kExtraScene); }},
                      EndCase{"SceneReplaced", [](World& w, Controller&) { w.scenes().loadScene(0); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneInstanceTest, ADeferredDestroyKeepsTheInstanceUntilTheObjectGoes) {
    auto* c = world->createNode("controller")->addComponent<Controller>();
    // The delay of 0.5 s is 30 frames. After 10 the object still lives, and after 40 it is gone.
    world->destroy(c->node(), 0.5f);
    world->step(10);
    EXPECT_EQ(Controller::instance, c) << "still alive, still the instance";
    world->step(30);
    EXPECT_EQ(Controller::instance, nullptr);
}

TEST_F(SceneInstanceTest, TearingTheWorldDownClearsEveryInstance) {
    world->createNode("controller")->addComponent<Controller>();
    Node* kept = world->createNode("other");
    kept->addComponent<Other>();
    world->scenes().dontDestroyOnLoad(kept);  // the scene that outlives scene changes goes with the world
    ASSERT_NE(Controller::instance, nullptr);
    ASSERT_NE(Other::instance, nullptr);
    // The static pointers outlast the world, so they can still be read after it and must not point
    // into it.
    world.reset();
    EXPECT_EQ(Controller::instance, nullptr);
    EXPECT_EQ(Other::instance, nullptr);
}

#ifndef NDEBUG
TEST_F(SceneInstanceTest, TwoLiveObjectsClaimingTheInstanceIsAFault) {
    // In this style the child process runs the test again from its start, so it builds its own
    // world and first controller before the fault. The parent process never makes the second one.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    world->createNode("first")->addComponent<Controller>();
    EXPECT_DEATH(world->createNode("second")->addComponent<Controller>(), "two live objects claim");
}
#else
TEST_F(SceneInstanceTest, WithTwoLiveObjectsTheLastWokenWinsAndOnlyItsEndClearsTheInstance) {
    // A fault that debug builds stop; release builds carry on with the rule.
    auto* first = world->createNode("first")->addComponent<Controller>();
    auto* second = world->createNode("second")->addComponent<Controller>();
    EXPECT_EQ(Controller::instance, second);
    world->destroyImmediate(first->node());
    EXPECT_EQ(Controller::instance, second) << "the first is no longer the instance, so its end changes nothing";
    world->destroyImmediate(second->node());
    EXPECT_EQ(Controller::instance, nullptr);
}
#endif

}  // namespace
}  // namespace nv
