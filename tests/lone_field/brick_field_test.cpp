// The brick field on its own, with no game above it: what it tells its
// listeners, and how the answers to its questions change what it does.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/world.hpp"
#include "field/box_script.hpp"
#include "field/boxes_script.hpp"
#include "test_world.hpp"

namespace nv {
namespace {

// The listener's side of each connection: an empty behaviour on a node of its own, apart from the
// field.
class Level : public BehaviourOf<Level> {};

class LoneField : public ::testing::Test {
protected:
    void SetUp() override {
        world = test::makeWorld();
        field = world->createNode("field")->addComponent<boxesScript>();
        level = world->createNode("level")->addComponent<Level>();
    }
    /// A brick of `health` in a new cell of the field.
    boxScript* addBrick(int health) {
        Node* cell = field->node()->createChild("cell");
        auto* brick = cell->createChild("box")->addComponent<boxScript>();
        brick->health = health;
        // Entered in the field's list by hand, since this brick is not made by the field.
        field->boxes.emplace_back(brick->node());
        return brick;
    }

    std::unique_ptr<World> world;
    boxesScript* field = nullptr;
    Level* level = nullptr;
};

TEST_F(LoneField, ABrickAtZeroTellsItsFieldsListenersOnce) {
    std::vector<Node*> broken;
    field->signals.brickBroken.connect(level, [&](Node* b) { broken.push_back(b); });
    boxScript* brick = addBrick(2);
    world->step(1);
    brick->hitFunc();
    EXPECT_TRUE(broken.empty()) << "one point left";
    brick->hitFunc();
    EXPECT_EQ(broken, std::vector<Node*>{brick->node()});
    // Health runs 2, 1, 0, -1 over the three hits, and only the arrival at 0 is reported.
    brick->hitFunc();
    EXPECT_EQ(broken.size(), 1u) << "below zero is not broken again";
}

TEST_F(LoneField, TheLevelsAnswerChoosesTheGrid) {
    field->boxlariResetle();
    EXPECT_EQ(field->node()->childCount(), boxesScript::kLevelCells) << "no level listening: level mode";
    // The field asks by passing a LevelStatus that the listener fills in; with nobody connected
    // the answer stays as it was, which means level mode.
    field->signals.statusAsked.connect(level, [](LevelStatus& s) { s.unlimitedMode = true; });
    field->boxlariResetle();
    // The count is exact, so the second reset has to clear the first grid's cells rather than add
    // to them.
    EXPECT_EQ(field->node()->childCount(), boxesScript::kEndlessCells);
}

TEST_F(LoneField, TheLossLineIsReportedAsTheFieldStartsDown) {
    int reached = 0;
    field->signals.bottomReached.connect(level, [&] { ++reached; });
    field->boxlariResetle();
    Node* cell = field->node()->child(field->node()->childCount() - 1);
    auto* brick = cell->createChild("box")->addComponent<boxScript>();
    field->boxes.emplace_back(brick->node());
    // The cell is what gets placed, 0.1 to either side of the line, and the brick goes with it as
    // its child.
    cell->setLocalPosition({0, boxesScript::kLossBelow + 0.1f, 0});
    field->boxlariKaydir(0);
    EXPECT_EQ(reached, 0) << "still above the line";
    cell->setLocalPosition({0, boxesScript::kLossBelow - 0.1f, 0});
    // Called with no frame run in between: the report comes out of this call itself.
    field->boxlariKaydir(0);
    EXPECT_EQ(reached, 1);
}

}  // namespace
}  // namespace nv
