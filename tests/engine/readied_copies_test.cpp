// Copies readied ahead are taken as instantiate would build them, and play past them builds and says so once.
#include "engine/core/readied_copies.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.hpp"
#include "log_capture.hpp"
#include "test_world.hpp"

namespace nv {
namespace {

class Woken : public BehaviourOf<Woken> {
public:
    int awakes = 0, enables = 0, updates = 0;
    void awake() override { ++awakes; }
    void onEnable() override { ++enables; }
    void update() override { ++updates; }
};

// Members are built in the order they are declared, so world must stay first because the nodes
// below it come from it.
struct Fixture {
    std::unique_ptr<World> world = test::makeWorld();
    Node* templates = world->createNode("templates");
    Node* tpl = templates->createChild("effect");
    Node* holder = world->createNode("readied");
    Node* cell = world->createNode("cell");
    // The parent is switched off before Woken is added, so the template itself is never active and
    // its component is not woken. Adding the component first would wake it.
    Fixture() {
        templates->setActive(false);
        tpl->addComponent<Woken>();
        tpl->setLocalPosition({1, 2, 0});
        tpl->setLocalScale({3, 3, 1});
        cell->setPosition({10, 20, 0});
    }
};

TEST(ReadiedCopies, ATakenCopyIsHiddenUnderItsParentWithTheTemplatesLocalTransformAndAwake) {
    Fixture f;
    ReadiedCopies copies;
    copies.ready(*f.world, *f.tpl, *f.holder, 2);
    EXPECT_EQ(f.holder->childCount(), 2);
    EXPECT_EQ(copies.waiting(), 2u);
    f.world->step();
    Node* copy = copies.take(*f.world, f.tpl, f.cell, "effects");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->parent(), f.cell);
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_EQ(f.holder->childCount(), 1);
    EXPECT_NEAR(copy->localPosition().x, 1, 1e-5f);
    // The cell's 20 plus the template's local 2 gives 22, so the local offset was carried over and
    // not the world position.
    EXPECT_NEAR(copy->position().y, 22, 1e-5f);
    EXPECT_NEAR(copy->localScale().x, 3, 1e-5f);
    auto* w = copy->getComponent<Woken>();
    EXPECT_EQ(w->awakes, 1) << "woken when made, as a copy built in play is";
    EXPECT_EQ(w->updates, 0) << "a hidden copy is not updated";
    copy->setActive(true);
    f.world->step();
    // One onEnable had already come before the copy was handed out, and setActive(true) brings the
    // second.
    EXPECT_EQ(w->enables, 2);
    EXPECT_EQ(w->updates, 1);
    // One of the two was taken, so one still waits and a single new copy makes up the count.
    copies.ready(*f.world, *f.tpl, *f.holder, 2);
    EXPECT_EQ(copies.waiting(), 2u) << "readying again tops up to the count";
}

TEST(ReadiedCopies, PastTheReadiedOnesCopiesAreBuiltAndThatIsSaidOnce) {
    Fixture f;
    ReadiedCopies copies;
    copies.ready(*f.world, *f.tpl, *f.holder, 1);
    test::LogCapture log;
    std::vector<Node*> taken;
    // The first take uses up the only readied copy, and the other two are built on the spot. The
    // loop below holds all three to the same rules, so a caller cannot tell them apart.
    for (int i = 0; i < 3; ++i) taken.push_back(copies.take(*f.world, f.tpl, f.cell, "effects"));
    for (Node* n : taken) {
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(n->parent(), f.cell);
        EXPECT_FALSE(n->activeSelf());
        EXPECT_EQ(n->getComponent<Woken>()->awakes, 1);
    }
    const std::string text = log.text();
    const auto first = text.find("effects: play needs more than were readied");
    ASSERT_NE(first, std::string::npos) << text;
    // The quoted text is 42 characters long, so starting 50 further on skips its own "readied".
    // Two takes went past the count, so a message for each would be found here.
    EXPECT_EQ(text.find("readied", first + 50), std::string::npos) << "said once: " << text;
    EXPECT_EQ(copies.take(*f.world, nullptr, f.cell, "effects"), nullptr) << "nothing to build from";
    EXPECT_EQ(copies.take(*f.world, f.tpl, nullptr, "effects"), nullptr) << "nowhere to put it";
}

}  // namespace
}  // namespace nv
