#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "economy/desgin_button.hpp"
#include "engine/core/prefs.hpp"
#include "engine/core/world.hpp"
#include "engine/gfx/audio_clips.hpp"
#include "engine/gfx/button.hpp"
#include "engine/gfx/image.hpp"
#include "engine/gfx/input_field.hpp"
#include "engine/gfx/text.hpp"
#include "field/box_script.hpp"
#include "field/boxes_script.hpp"
#include "field/shoot_sc.hpp"
#include "game/game_controller.hpp"
#include "game/level_creator.hpp"
#include "game/level_creator_format.hpp"
#include "game/level_data.hpp"
#include "game/playtest_seed.hpp"
#include "game/save_data.hpp"
#include "game/tile_code.hpp"
#include "scenes/scene_registry.hpp"
#include "screens/level_unavailable_panel.hpp"
#include "screens/win_lose_menu_script.hpp"
#include "services/ads_hooks.hpp"
#include "temp_dir.hpp"
#include "volley.hpp"

namespace nv {
namespace {

class Designer : public ::testing::Test {
protected:
    void SetUp() override {
        PlaytestSeed::clear();  // a test that failed mid-play-test must not hand its grid on
        world.dataFolder = data.path().string();
        world.screen = {1080, 1920};
        registerScenes(world, SceneOptions{.headless = true});  // no one there to answer the consent form
        world.scenes().loadScene(4);
        world.step(2);
        creator = world.findObjectOfType<LevelCreator>();
        ASSERT_NE(creator, nullptr);
        Node* boxes = world.findByName("Boxes");
        ASSERT_NE(boxes, nullptr);
        for (const auto& c : boxes->children()) cells.push_back(c->getComponent<desginButton>());
        ASSERT_EQ(cells.size(), 153u);
    }
    // A test that ends inside a play test must not hand its grid to the tests after it.
    void TearDown() override { PlaytestSeed::clear(); }
    test::TempDir data;
    World world;
    LevelCreator* creator = nullptr;
    std::vector<desginButton*> cells;

    // A press and release at `n`'s centre with the pointer button `button`, through the input queue.
    void click(Node* n, int button = 0) {
        const Vec3 p = n->position();
        world.input.pushTouch(0, {p.x, p.y}, TouchPhase::Began, button);
        world.step();
        world.input.pushTouch(0, {p.x, p.y}, TouchPhase::Ended, button);
        world.step(2);
    }
    const Sprite* picture(desginButton* b) const { return b->node()->child(0)->getComponent<Image>()->sprite; }
};

struct PairCase {
    int palette;
    int health;
    const char* pair;
};

TEST_F(Designer, WritesEachPaletteEntryAsItsSeedPair) {
    const PairCase cases[] = {{12, 7, "6,70"}, {11, 7, "6,71"}, {13, 3, "6,32"}, {1, 9, "1,9"},  {2, 4, "5,4"},
                              {6, 0, "9,0"},   {7, 0, "8,0"},   {9, 2, "8,2"},   {10, 0, "7,0"}, {14, 0, "10,0"}};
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

TEST_F(Designer, FifteenPressesReturnToTheStartAndLightningSetsItsHealth) {
    desginButton* b = cells[40];
    for (int i = 0; i < 8; ++i) b->increaseIndex();
    world.step();
    EXPECT_EQ(b->currentIndex, 8);
    EXPECT_EQ(b->health, 1);
    for (int i = 0; i < 7; ++i) b->increaseIndex();
    EXPECT_EQ(b->currentIndex, 0);
}

// Clicked as an author would: back from the empty tile goes round to the last one, shown and written.
TEST_F(Designer, SteppingBackFromEmptyGoesRoundAndOneStepForwardUndoesIt) {
    desginButton* b = cells[152];
    const Sprite* empty = picture(b);
    click(b->node(), 1);
    EXPECT_EQ(b->currentIndex, desginButton::kPaletteSize - 1);
    EXPECT_EQ(picture(b), b->sprites.back()) << "the picture shows the +2 tile the cell now holds";
    EXPECT_NE(picture(b), empty);
    EXPECT_TRUE(creator->writeLevelSeed().ends_with(",10,0"));
    click(b->node(), 1);
    EXPECT_EQ(picture(b), b->sprites[desginButton::kPaletteSize - 2]);
    EXPECT_TRUE(creator->writeLevelSeed().ends_with(",6,2")) << "an exploding brick, both lines, health 0";
    click(b->node(), 0);
    click(b->node(), 0);
    EXPECT_EQ(b->currentIndex, 0);
    EXPECT_EQ(picture(b), empty);
    EXPECT_TRUE(creator->writeLevelSeed().ends_with(",0,0"));
}

// Typed as an author would: a click on the cell's field, digits, backspace and enter.
TEST_F(Designer, AHealthTypedIntoACellIsWrittenInItsPair) {
    desginButton* b = cells[152];
    click(b->node(), 0);  // a brick; its health field shows
    Node* field = b->node()->child(1);
    ASSERT_TRUE(field->activeInHierarchy());
    EXPECT_EQ(b->currentIndex, 1);
    click(field);
    ASSERT_TRUE(field->getComponent<InputField>()->isFocused());
    world.input.pushBackspace();
    world.input.pushText("375");
    world.step();
    world.input.pushBackspace();
    world.step();
    world.input.pushText("2");
    world.input.pushEnter();
    world.step(2);
    EXPECT_FALSE(field->getComponent<InputField>()->isFocused());
    EXPECT_EQ(b->health, 372);
    EXPECT_EQ(b->currentIndex, 1) << "a click on the field edits it, not the tile";
    EXPECT_TRUE(creator->writeLevelSeed().ends_with(",1,372"));
    // Stepped back round to an exploding brick (not through the lightnings, which set their own
    // health), the typed health goes into its code.
    for (int i = 0; i < 4; ++i) click(b->node(), 1);
    EXPECT_EQ(b->currentIndex, 12);
    EXPECT_TRUE(creator->writeLevelSeed().ends_with(",6,3720"));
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

// LOAD, then the writer and the ball count field, give back the very seed of every shipped level.
TEST_F(Designer, EveryShippedLevelLoadsAndWritesBackExactly) {
    auto* reader = world.findObjectOfType<SaveData>();
    ASSERT_NE(reader, nullptr);
    auto* levelField = world.findByName("level")->getComponent<InputField>();
    auto* ballsField = world.findByName("balls")->getComponent<InputField>();
    Button* load = world.findByName("load")->getComponent<Button>();
    ASSERT_TRUE(reader->readJson(0).ok());
    const LevelData shipped = reader->leveldata;
    ASSERT_GE(shipped.leveldataList.size(), 100u);
    int plusTwoLevels = 0;
    for (int index = 0; index < 100; ++index) {
        SCOPED_TRACE(index);
        const std::string& seed = shipped.leveldataList[static_cast<size_t>(index)].levelseed;
        const LevelResult<ParsedSeed> parsed = LevelSeed::read(seed);
        ASSERT_TRUE(parsed.ok());
        if (std::ranges::any_of(parsed.value().pairs, [](const TilePair& p) { return p.type == TileCode::kPlusTwo; }))
            ++plusTwoLevels;
        levelField->setText(std::to_string(index + 1));
        load->onClick.invoke();
        world.step();
        EXPECT_EQ(LevelCreatorFormat::withBallCount(creator->writeLevelSeed(), std::stoi(ballsField->text())), seed);
    }
    EXPECT_GT(plusTwoLevels, 0) << "the shipped set no longer shows that +2 tiles survive";
}

TEST_F(Designer, TilesAddedAboveALoadedLevelAreWrittenInWholeRows) {
    ASSERT_TRUE(creator->loadSeed("1,4,0,0,0,0,0,0,0,0,0,0,0,0,0,0,9,0,7"));
    EXPECT_EQ(creator->writeLevelSeed(), "1,4,0,0,0,0,0,0,0,0,0,0,0,0,0,0,9,0");
    cells[152 - 12]->setCell(2, 6);  // column 5 of the row above
    EXPECT_EQ(creator->writeLevelSeed(), "0,0,0,0,0,0,0,0,0,0,5,6,0,0,0,0,0,0,1,4,0,0,0,0,0,0,0,0,0,0,0,0,0,0,9,0");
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

// A play-test is the author's, not the player's: a win books nothing, and the way on is back to the grid.
TEST_F(Designer, APlayTestLeavesTheProgressAloneAndEveryWayOnLeadsBackToTheGrid) {
    const char* kept[] = {"activeLevel", "level", "winLevel", "starCoin", "4_star", "reklamcikar"};
    struct Case {
        const char* way;  // the button pressed on the win panel, or "back"
        int activeLevel;  // what the store held before PLAY; -1 is the endless mode's
    };
    for (const Case c : {Case{"next", 4}, Case{"home", 4}, Case{"back", -1}}) {
        SCOPED_TRACE(c.way);
        Prefs& p = world.prefs();
        p.setInt("activeLevel", c.activeLevel);
        p.setInt("level", 12);
        p.setInt("winLevel", 3);
        p.setInt("starCoin", 2);
        p.setInt("4_star", 1);
        p.setInt("reklamcikar", 1);
        std::vector<int> before;
        for (const char* k : kept) before.push_back(p.getInt(k));
        const std::string analytics = data.read("analytics.jsonl");

        for (desginButton* b : cells) b->setCell(0, 0);
        cells[152]->setCell(1, 1);
        cells[151]->setCell(6, 0);
        world.findByName("play")->getComponent<Button>()->onClick.invoke();
        world.step(10);
        ASSERT_NE(GameController::instance, nullptr);
        EXPECT_FALSE(GameController::instance->unlimitedMode) << "the grid is played whatever the store says";
        ASSERT_TRUE(test::waitUntilAimable(world));
        ASSERT_EQ(boxesScript::instance->boxes.size(), 1u);
        auto* brick = boxesScript::instance->boxes.front()->getComponent<boxScript>();
        brick->hitFunc();
        world.step(90);
        Node* winMenu = WinLoseMenuScript::instance->winMenu.get();
        ASSERT_TRUE(winMenu->activeSelf());
        Node* next = winMenu->findInChildren("next", false);
        EXPECT_EQ(next->getComponentInChildren<Text>()->text(), "EDIT");

        if (std::string(c.way) == "back")
            world.input.pushBack();
        else
            test::press(world, winMenu->findInChildren(c.way, false));
        world.step(10);
        EXPECT_EQ(GameController::instance, nullptr);
        auto* again = world.findObjectOfType<LevelCreator>();
        ASSERT_NE(again, nullptr);
        EXPECT_TRUE(again->writeLevelSeed().ends_with("9,0,1,1"));
        EXPECT_FALSE(PlaytestSeed::get());
        for (size_t i = 0; i < std::size(kept); ++i) EXPECT_EQ(p.getInt(kept[i]), before[i]) << kept[i];
        EXPECT_EQ(data.read("analytics.jsonl"), analytics) << "no level events for a play-test";
        // The fixture's cells belong to the first designer scene; take the new one's.
        cells.clear();
        for (const auto& n : world.findByName("Boxes")->children()) cells.push_back(n->getComponent<desginButton>());
        creator = again;
    }
}

// A grid the game cannot play (no brick) says so, and its way on is back to the grid, tiles kept.
TEST_F(Designer, AGridWithoutBricksSaysItCannotBePlayedAndLeadsBackToTheGrid) {
    cells[152]->setCell(6, 0);
    world.findByName("play")->getComponent<Button>()->onClick.invoke();
    world.step(10);
    ASSERT_NE(LevelUnavailablePanel::instance, nullptr);
    Node* overlay = LevelUnavailablePanel::instance->panel.get();
    ASSERT_TRUE(overlay->activeSelf());
    Node* next = overlay->findInChildren("next", false);
    EXPECT_EQ(next->getComponentInChildren<Text>()->text(), "EDIT");
    test::press(world, next);
    world.step(10);
    auto* again = world.findObjectOfType<LevelCreator>();
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->writeLevelSeed().ends_with("0,0,9,0"));
}

TEST_F(Designer, RetryInAPlayTestPlaysTheGridAgainWithoutAnAd) {
    cells[152]->setCell(1, 2);
    world.findByName("play")->getComponent<Button>()->onClick.invoke();
    world.step(10);
    ASSERT_TRUE(test::waitUntilAimable(world));
    world.prefs().setInt("level", 30);  // every level change would show an interstitial now
    int interstitials = 0;
    const AdsHooks saved = AdsHooks::current();
    AdsHooks::current().showInterstitial = [&interstitials] { ++interstitials; };
    GameController::instance->restartLevel();
    world.step(40);
    AdsHooks::current() = saved;
    EXPECT_EQ(interstitials, 0);
    ASSERT_EQ(boxesScript::instance->boxes.size(), 1u);
    EXPECT_EQ(boxesScript::instance->boxes.front()->getComponent<boxScript>()->health, 2);
}

}  // namespace
}  // namespace nv
