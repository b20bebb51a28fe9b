/*
 * Builds small node trees in a fresh world and checks when behaviours receive their lifecycle
 * calls, when destroyed nodes and handles to them go dead, and how copies, transforms and lookups
 * behave. Recorder components append "label:call" entries through the global gEvents to the
 * fixture's list, and the tests step the world and compare that list with the expected order. The
 * fixture points gEvents at the list before it makes the world and clears it only after the world
 * is gone, so calls made during teardown still have somewhere to go. The sibling order test at the
 * end uses bare nodes without a world.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/world.hpp"
#include "test_world.hpp"

namespace nv {
namespace {

// Borrowed from the running fixture, and null between tests, when Recorder logs nothing.
std::vector<std::string>* gEvents = nullptr;

// Records its lifecycle calls, and binds to its first child in awake() as game behaviours do.
class Recorder : public BehaviourOf<Recorder> {
public:
    std::string label;
    Node* boundChild = nullptr;
    explicit Recorder(std::string l = "r") : label(std::move(l)) {}
    // Only the label is carried over. `boundChild` starts null in the copy, so a child found there
    // later was bound by the copy's own awake() and not inherited from the original.
    Recorder(const Recorder& o) : BehaviourOf(o), label(o.label) {}
    void awake() override {
        // On an active node awake() runs inside addComponent(), so a test that checks the binding
        // must create the child before it adds the Recorder.
        boundChild = node()->child(0);
        log("awake");
    }
    void onEnable() override { log("enable"); }
    void onDisable() override { log("disable"); }
    void start() override { log("start"); }
    void update() override { log("update"); }
    void onDestroy() override { log("destroy"); }

private:
    void log(const char* what) {
        if (gEvents) gEvents->push_back(label + ":" + what);
    }
};

// Makes a Recorder on another node during its update, as spawners do.
class Spawner : public BehaviourOf<Spawner> {
public:
    // Limits the spawner to one child; without it every frame would add another and the expected
    // event lists would grow.
    bool spawned = false;
    void update() override {
        if (spawned) return;
        spawned = true;
        node()->createChild("spawned")->addComponent<Recorder>("child");
    }
};

class NodeLifecycle : public ::testing::Test {
protected:
    void SetUp() override {
        gEvents = &events;
        world = test::makeWorld();
    }
    void TearDown() override {
        // The world goes first, because destroying it may still call onDisable() and onDestroy(),
        // which log through gEvents.
        world.reset();
        gEvents = nullptr;
    }
    std::vector<std::string> events;
    std::unique_ptr<World> world;
};

TEST_F(NodeLifecycle, AwakeEnableAtOnceStartBeforeFirstUpdate) {
    Node* n = world->createNode("a");
    n->addComponent<Recorder>("a");
    // Both calls have happened before any step; start() waits for the frame.
    EXPECT_EQ(events, (std::vector<std::string>{"a:awake", "a:enable"}));
    world->step();
    EXPECT_EQ(events, (std::vector<std::string>{"a:awake", "a:enable", "a:start", "a:update"}));
}

TEST_F(NodeLifecycle, ObjectMadeMidFrameStartsNextFrameBeforeItsUpdate) {
    world->createNode("s")->addComponent<Spawner>();
    world->step();
    // The child was made while updates were running, so this frame gives it neither start() nor
    // update(); both come in the next one, in that order.
    EXPECT_EQ(events, (std::vector<std::string>{"child:awake", "child:enable"}));
    world->step();
    EXPECT_EQ(events, (std::vector<std::string>{"child:awake", "child:enable", "child:start", "child:update"}));
}

TEST_F(NodeLifecycle, InactiveNodeAwakesWhenFirstActivated) {
    Node* n = world->createNode("a");
    // The node is hidden before the component is added, which holds back awake() as well as
    // onEnable().
    n->setActive(false);
    n->addComponent<Recorder>("a");
    world->step();
    EXPECT_TRUE(events.empty());
    n->setActive(true);
    EXPECT_EQ(events, (std::vector<std::string>{"a:awake", "a:enable"}));
    n->setActive(false);
    n->setActive(true);
    EXPECT_EQ(events.back(), "a:enable");
    // Hiding and showing again repeats onEnable() but not awake(), which runs once in a
    // behaviour's life.
    EXPECT_EQ(std::count(events.begin(), events.end(), "a:awake"), 1);
}

TEST_F(NodeLifecycle, OnlyActiveEnabledBehavioursUpdateThroughEveryWayTheyChange) {
    // Three behaviours in the world's order; each change below is followed by a frame, which must update
    // exactly the ones then active and enabled, in that order.
    Node* parent = world->createNode("p");
    parent->addComponent<Recorder>("p")->setEnabled(false);  // first in the list, never updated
    Node* a = parent->createChild("a");
    auto* ra = a->addComponent<Recorder>("a");
    Node* b = world->createNode("b");
    auto* rb = b->addComponent<Recorder>("b");
    Node* c = world->createNode("c");
    c->addComponent<Recorder>("c");
    world->step();
    struct Step {
        const char* change;
        std::function<void()> apply;
        std::vector<std::string> updated;
    };
    // The changes build on each other, so the order of rows matters. After "hide the parent" and
    // "disable b" only c is left; showing the parent brings a back while b stays disabled. When a
    // has moved under b it is still updated before b, so the order is that of the world's list and
    // not of the tree. Because of that move, a also survives the destruction of its old parent.
    const Step steps[] = {
        {"hide the parent", [&] { parent->setActive(false); }, {"b:update", "c:update"}},
        {"disable b", [&] { rb->setEnabled(false); }, {"c:update"}},
        {"show the parent", [&] { parent->setActive(true); }, {"a:update", "c:update"}},
        {"move a under hidden b", [&] { b->setActive(false), a->setParent(b); }, {"c:update"}},
        {"show b, still disabled", [&] { b->setActive(true); }, {"a:update", "c:update"}},
        {"enable b", [&] { rb->setEnabled(true); }, {"a:update", "b:update", "c:update"}},
        {"disable a while hidden, then show it",
         [&] { b->setActive(false), ra->setEnabled(false), b->setActive(true); },
         {"b:update", "c:update"}},
        // Destroying the first closes up the world's list; the others keep their own state.
        {"destroy the old parent, hide c", [&] { world->destroyImmediate(parent), c->setActive(false); }, {"b:update"}},
        {"enable a", [&] { ra->setEnabled(true); }, {"a:update", "b:update"}},
        {"show c", [&] { c->setActive(true); }, {"a:update", "b:update", "c:update"}},
    };
    for (const Step& s : steps) {
        s.apply();
        world->step();  // compacts the list after a destroy
        // The first step absorbs start() calls and list upkeep; clearing here means only the
        // second, settled frame is judged.
        events.clear();
        world->step();
        std::vector<std::string> updated;
        for (const std::string& e : events)
            if (e.ends_with(":update")) updated.push_back(e);
        EXPECT_EQ(updated, s.updated) << s.change;
    }
}

TEST_F(NodeLifecycle, DeferredDestroyAndDeadHandles) {
    Node* n = world->createNode("a");
    n->createChild("kid");
    auto* r = n->addComponent<Recorder>("a");
    NodeRef ref(n);
    NodeRef kid(n->child(0));
    Handle<Recorder> h(r);
    world->destroy(n);
    // The node stays fully reachable until the step finishes, so code later in the same frame can
    // still use it.
    EXPECT_EQ(ref.get(), n) << "destroy waits for the end of the frame";
    world->step();
    EXPECT_FALSE(ref);
    // Destroying a node takes its children along, and handles to them die too.
    EXPECT_FALSE(kid);
    EXPECT_FALSE(h);
    EXPECT_EQ(events.back(), "a:destroy");
    // A new node may reuse the slot; the old handle must still read as missing.
    Node* b = world->createNode("b");
    EXPECT_FALSE(ref);
    EXPECT_TRUE(NodeRef(b));
}

TEST_F(NodeLifecycle, DelayedDestroyUsesGameTime) {
    Node* n = world->createNode("a");
    NodeRef ref(n);
    world->destroy(n, 0.5f);
    // With the time scale at 0, sixty frames pass without using up any of the half second.
    world->time.timeScale = 0;
    world->step(60);
    EXPECT_TRUE(ref) << "paused game time must not run the delay";
    world->time.timeScale = 1;
    // The delay must end between the 29th and the 31st running frame. At 60 frames a second, 0.5 s
    // is 30 frames, so 29 falls just short, and the two further frames leave room for rounding.
    world->step(29);
    EXPECT_TRUE(ref);
    world->step(2);
    EXPECT_FALSE(ref);
}

TEST_F(NodeLifecycle, CopyOfLiveSubtreeBindsToItsOwnChildren) {
    Node* original = world->createNode("brick");
    original->createChild("outline");
    original->setLocalPosition({3, 4, 0});
    auto* r = original->addComponent<Recorder>("brick");
    ASSERT_EQ(r->boundChild, original->child(0));
    Node* copy = world->instantiate(*original, original->parent());
    auto* rc = copy->getComponent<Recorder>();
    ASSERT_NE(rc, nullptr);
    EXPECT_NE(rc, r);
    // The copy must have found its own "outline"; a pointer carried over would equal the
    // original's child and fail here. The next check makes sure copying left the original's
    // binding alone.
    EXPECT_EQ(rc->boundChild, copy->child(0));
    EXPECT_EQ(r->boundChild, original->child(0));
    EXPECT_EQ(copy->localPosition(), (Vec3{3, 4, 0}));
}

TEST_F(NodeLifecycle, TemplatesStayInactiveAndCopiesComeAlive) {
    Node* holder = world->createNode("templates");
    // The holder is hidden before the template is built, so nothing below it wakes while it is
    // assembled.
    holder->setActive(false);
    Node* tpl = holder->createChild("ball");
    tpl->createChild("glow");
    tpl->addComponent<Recorder>("tpl");
    EXPECT_TRUE(events.empty());
    Node* live = world->instantiate(*tpl, world->createNode("balls"));
    // Exactly one awake and one enable, both from the copy, which shares the template's label; the
    // template itself has still logged nothing.
    EXPECT_EQ(events, (std::vector<std::string>{"tpl:awake", "tpl:enable"}));
    EXPECT_EQ(live->getComponent<Recorder>()->boundChild, live->child(0));
}

TEST_F(NodeLifecycle, ComponentsInChildrenInHierarchyOrderWithAndWithoutInactive) {
    Node* root = world->createNode("root");
    root->addComponent<Recorder>("root");
    Node* a = root->createChild("a");
    a->addComponent<Recorder>("a");
    Node* a1 = a->createChild("a1");
    a1->addComponent<Recorder>("a1");
    Node* b = root->createChild("b");
    b->addComponent<Recorder>("b");
    b->setActive(false);
    auto labels = [](const std::vector<Recorder*>& v) {
        std::vector<std::string> out;
        for (auto* r : v) out.push_back(r->label);
        return out;
    };
    // The order is depth first with each parent ahead of its children, so a1 comes before b
    // although b sits higher in the tree.
    EXPECT_EQ(labels(root->getComponentsInChildren<Recorder>(false)), (std::vector<std::string>{"root", "a", "a1"}));
    EXPECT_EQ(labels(root->getComponentsInChildren<Recorder>(true)),
              (std::vector<std::string>{"root", "a", "a1", "b"}));
}

TEST_F(NodeLifecycle, WorldTransformThroughScaledParent) {
    Node* field = world->createNode("field");
    field->setLocalScale({20, 20, 1});
    field->setLocalPosition({10, 0, 0});
    Node* ball = field->createChild("ball");
    ball->setLocalPosition({1, 2, 0});
    // World position is the parent's position plus scale times local position: 10 + 20 * 1 = 30
    // and 0 + 20 * 2 = 40.
    EXPECT_FLOAT_EQ(ball->position().x, 30);
    EXPECT_FLOAT_EQ(ball->position().y, 40);
    // Setting a world position runs the same sum backwards: (50 - 10) / 20 = 2 and 60 / 20 = 3.
    ball->setPosition({50, 60, 0});
    EXPECT_FLOAT_EQ(ball->localPosition().x, 2);
    EXPECT_FLOAT_EQ(ball->localPosition().y, 3);
    EXPECT_FLOAT_EQ(ball->lossyScale().x, 20);
    field->setLocalRotation(90);
    // Angles are in degrees and turn counter-clockwise, so up, (0, 1), becomes (-1, 0). The ball
    // has no rotation of its own and takes it from the field.
    EXPECT_NEAR(ball->up().x, -1, 1e-6);
    EXPECT_NEAR(ball->up().y, 0, 1e-6);
}

TEST_F(NodeLifecycle, FindByNameSeesActiveNodesOnly) {
    Node* a = world->createNode("holder");
    a->createChild("target");
    EXPECT_EQ(world->findByName("target"), a->child(0));
    // Only the parent is switched off; the target is hidden through it and its own flag is not
    // touched.
    a->setActive(false);
    EXPECT_EQ(world->findByName("target"), nullptr);
}

}  // namespace
}  // namespace nv

namespace nv {
namespace {

TEST(NodeOrder, LastSiblingCountsItsSiblingsNotItsOwnChildren) {
    Node root("root");
    Node* a = root.createChild("a");
    a->createChild("a0");
    root.createChild("b");
    root.createChild("c");
    root.createChild("d");
    a->setAsLastSibling();
    // Root has four children, so the last index is 3. Going by a's own single child would give 0
    // and leave it in front.
    EXPECT_EQ(a->siblingIndex(), 3);
    EXPECT_EQ(root.child(3), a);
}

}  // namespace
}  // namespace nv
