#include <gtest/gtest.h>

#include <string>

#include "economy/desgin_button.hpp"
#include "engine/core/world.hpp"
#include "engine/gfx/audio_clips.hpp"
#include "engine/gfx/button.hpp"
#include "field/boxes_script.hpp"
#include "field/shoot_sc.hpp"
#include "game/game_controller.hpp"
#include "game/level_creator.hpp"
#include "game/level_creator_format.hpp"
#include "game/level_data.hpp"
#include "game/playtest_seed.hpp"
#include "game/save_data.hpp"
#include "scenes/scene_registry.hpp"
#include "temp_dir.hpp"

namespace nv {
namespace {

class Designer : public ::testing::Test {
protected:
    void SetUp() override {
        world.dataFolder = data.path().string();
        world.screen = {1080, 1920};
        registerScenes(world, SceneOptions{});
        world.scenes().loadScene(4);
        world.step(2);
        creator = world.findObjectOfType<LevelCreator>();
        ASSERT_NE(creator, nullptr);
        Node* boxes = world.findByName("Boxes");
        ASSERT_NE(boxes, nullptr);
        for (const auto& c : boxes->children()) cells.push_back(c->getComponent<desginButton>());
        ASSERT_EQ(cells.size(), 153u);
    }
    test::TempDir data;
    World world;
    LevelCreator* creator = nullptr;
    std::vector<desginButton*> cells;
};

struct PairCase {
    int palette;
    int health;
    const char* pair;
};

TEST_F(Designer, WritesEachPaletteEntryAsItsSeedPair) {
    const PairCase cases[] = {{12, 7, "6,70"}, {11, 7, "6,71"}, {13, 3, "6,32"}, {1, 9, "1,9"},  {2, 4, "5,4"},
                              {6, 0, "9,0"},   {7, 0, "8,0"},   {9, 2, "8,2"},   {10, 0, "7,0"}, {-3, 5, "0,0"}};
    for (const PairCase& c : cases) {
        cells.back()->setCell(c.palette, c.health);
        const std::string seed = creator->writeLevelSeed();
        EXPECT_EQ(seed.substr(seed.size() - std::string(c.pair).size()), c.pair) << "palette " << c.palette;
        // The writer leaves the cell as it was: a second write gives the same seed.
        EXPECT_EQ(creator->writeLevelSeed(), seed);
    }
}

TEST_F(Designer, AnEmptyGridWrites153EmptyPairs) {
    const std::string seed = creator->writeLevelSeed();
    EXPECT_EQ(std::count(seed.begin(), seed.end(), ','), 305);
    EXPECT_EQ(seed.substr(seed.size() - 3), "0,0");
}

TEST_F(Designer, FourteenPressesReturnToTheStartAndLightningSetsItsHealth) {
    desginButton* b = cells[40];
    for (int i = 0; i < 8; ++i) b->increaseIndex();
    world.step();
    EXPECT_EQ(b->currentIndex, 8);
    EXPECT_EQ(b->health, 1);
    for (int i = 0; i < 6; ++i) b->increaseIndex();
    EXPECT_EQ(b->currentIndex, 0);
    b->decreaseIndex();
    EXPECT_EQ(b->currentIndex, 13) << "the step count goes back, so from 14 steps one back is 13";
    desginButton* fresh = cells[41];
    fresh->decreaseIndex();
    EXPECT_EQ(fresh->currentIndex, -1);
    EXPECT_EQ(creator->writeLevelSeed().substr(0, 4), "0,0,");
}

TEST_F(Designer, PrimaryAndSecondaryPressesStepTheCell) {
    desginButton* b = cells[76];
    const Vec3 p = b->node()->position();
    auto press = [&](int button) {
        world.input.pushTouch(0, {p.x, p.y}, TouchPhase::Began, button);
        world.step();
        world.input.pushTouch(0, {p.x, p.y}, TouchPhase::Ended, button);
        world.step(2);
    };
    press(0);
    press(0);
    EXPECT_EQ(b->currentIndex, 2);
    press(1);
    EXPECT_EQ(b->currentIndex, 1);
}

TEST_F(Designer, ALoadedLevelWritesBackTheSameCells) {
    auto* reader = world.findObjectOfType<SaveData>();
    ASSERT_NE(reader, nullptr);
    for (int index : {0, 12, 40, 99}) {
        auto seed = reader->readJson(index);
        ASSERT_TRUE(seed.ok()) << index;
        ASSERT_TRUE(creator->loadSeed(seed.value()));
        world.step();
        auto parsed = LevelSeed::parse(seed.value());
        ASSERT_TRUE(parsed.ok());
        // The grid holds all 153 cells; the level's own pairs are its last ones.
        const std::string written = creator->writeLevelSeed();
        // The palette has one plus tile, so a +2 tile comes back as +1.
        std::vector<TilePair> pairs = parsed.value().pairs;
        for (TilePair& p : pairs)
            if (p.type == 10) p.type = 9;
        const std::string own = LevelCreatorFormat::formatPairs(pairs);
        EXPECT_EQ(written.substr(written.size() - own.size()), own) << "level index " << index;
    }
}

TEST_F(Designer, PlayStartsTheGridInTheGameSceneAndBackReturns) {
    cells[150]->setCell(1, 3);
    cells[151]->setCell(12, 2);
    cells[152]->setCell(6, 0);
    Node* play = world.findByName("play");
    ASSERT_NE(play, nullptr);
    play->getComponent<Button>()->onClick.invoke();
    world.step(10);
    ASSERT_NE(GameController::instance, nullptr);
    ASSERT_NE(boxesScript::instance, nullptr);
    EXPECT_EQ(boxesScript::instance->boxes.size(), 2u);
    EXPECT_EQ(ShootSc::instance->ballshootCount, 10);
    world.input.pushBack();
    world.step(10);
    EXPECT_EQ(GameController::instance, nullptr);
    ASSERT_NE(world.findByName("Boxes"), nullptr);
    auto* again = world.findObjectOfType<LevelCreator>();
    ASSERT_NE(again, nullptr);
    const std::string seed = again->writeLevelSeed();
    EXPECT_EQ(seed.substr(seed.size() - 12), "1,3,6,20,9,0");
    EXPECT_FALSE(PlaytestSeed::get());
}

}  // namespace
}  // namespace nv
