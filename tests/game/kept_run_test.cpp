// A run in progress outlives the game scene: opened again, its level (or the
// endless mode) goes on exactly where it stood when the player could last aim.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/prefs.hpp"
#include "engine/core/world.hpp"
#include "engine/gfx/button.hpp"
#include "engine/gfx/sprite_renderer.hpp"
#include "engine/gfx/text.hpp"
#include "field/box_script.hpp"
#include "field/boxes_script.hpp"
#include "field/light_script.hpp"
#include "field/power_up_script.hpp"
#include "field/shoot_sc.hpp"
#include "game/autoplay_bot.hpp"
#include "game/game_controller.hpp"
#include "game/level_file_world.hpp"
#include "game/run_record.hpp"
#include "game/run_store.hpp"
#include "game_world.hpp"
#include "log_capture.hpp"
#include "screens/in_game_script.hpp"
#include "screens/ui_elements.hpp"
#include "services/pref_keys.hpp"
#include "temp_dir.hpp"
#include "volley.hpp"

namespace nv {
namespace {

// The game scene on levels of the test's own, from level index 1 on (index 0 carries the tutorial): every
// scene opened while it lives, the reopened ones too, reads its level file from the folder given to the
// game as its resources.
struct Game {
    // Members are destroyed in reverse order, so the folder declared first outlives the world that
    // reads from it.
    test::TempDir levels;
    const char* was = std::getenv("NV_RESOURCES");
    // The value is copied because a later setenv may invalidate the pointer from getenv. After
    // that, was only tells whether the variable was set at all.
    std::string saved = was ? was : "";
    test::GameWorld game;

    explicit Game(const std::vector<std::string>& seeds, bool endless = false) {
        // The level files and the variable must be in place before the world is made, since the
        // scene reads its level as it opens.
        write(seeds);
        ::setenv("NV_RESOURCES", levels.path().c_str(), 1);
        game = test::makeGameWorld({.activeLevel = endless ? -1 : 1});
    }
    void write(std::vector<std::string> seeds) const {
        // The seeds are taken by value so that a one-brick level can be put in front. The caller's
        // first seed therefore lands at index 1 and its second at index 2. Calling write again
        // while the world lives changes what the next opening reads.
        seeds.insert(seeds.begin(), test::seedOf({{0, 4, 1, 1}}, 1));
        test::writeLevels(levels, seeds);
    }
    ~Game() {
        // The world goes first, while the variable still names the test's folder; only then is the
        // environment put back, or unset if it was not set before.
        game.world.reset();
        if (was)
            ::setenv("NV_RESOURCES", saved.c_str(), 1);
        else
            ::unsetenv("NV_RESOURCES");
    }
    World& operator*() const { return *game.world; }
    World* operator->() const { return game.world.get(); }
};

// Every kind of tile, in rows the first volleys reach and in hidden rows high above.
const std::string kEveryTile = test::seedOf(
    {
        {3, 0, 1, 3},  {3, 4, 2, 5},  {3, 8, 3, 2},   {4, 1, 6, 41},  {4, 3, 9, 0},   {4, 5, 8, 1},
        {4, 7, 4, 12}, {5, 2, 5, 9},  {5, 4, 7, 0},   {5, 6, 6, 40},  {6, 0, 10, 0},  {6, 3, 1, 30},
        {6, 8, 8, 0},  {7, 1, 6, 62}, {7, 5, 8, 2},   {8, 4, 1, 7},   {10, 2, 2, 70}, {10, 6, 1, 11},
        {12, 0, 3, 4}, {12, 8, 9, 0}, {15, 4, 1, 90}, {16, 1, 6, 51},
    },
    14);

// Four decimals make positions and colours comparable as text and hide float noise smaller than
// that.
std::string fixed(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", v);
    return text;
}

std::string textOf(const Text* t) { return t ? t->text() : "-"; }

// The colour the brick shows on its outline and glow, as text.
std::string colours(const boxScript& b) {
    std::string s;
    // A sprite that is missing or null adds nothing, so a brick without them gives an empty string
    // instead of failing.
    for (size_t i : {size_t{0}, size_t{2}})
        if (i < b.sprites.size() && b.sprites[i])
            s += " " + fixed(b.sprites[i]->color.r) + "," + fixed(b.sprites[i]->color.g) + "," +
                 fixed(b.sprites[i]->color.b);
    return s;
}

// The live bricks a lightning tile strikes (its list may still name broken ones, which it passes over).
std::string liveInLine(const lightScript& light, const boxesScript& field) {
    // Bricks are named by their place in the field's list, not by pointer, because a reopened
    // scene has new nodes. Walking the field's list also makes the result independent of the order
    // inside inlineBoxes.
    std::string s;
    for (size_t i = 0; i < field.boxes.size(); ++i)
        if (std::find(light.inlineBoxes.begin(), light.inlineBoxes.end(), field.boxes[i]) != light.inlineBoxes.end())
            s += " " + std::to_string(i);
    return s;
}

// What the player sees and the next volley plays with, one line per fact: the cells, every listed brick and
// tile, the score, the stars, the balls and where they leave from, what is armed.
std::vector<std::string> standing(World& w) {
    // The result is plain text, so it can be held across a reopen that replaces the scene and its
    // singletons. Two runs are equal only if the bricks and tiles are also listed in the same
    // order. Take it after settle, since positions still change during a slide.
    std::vector<std::string> lines;
    GameController* g = GameController::instance;
    boxesScript* field = boxesScript::instance;
    ShootSc* launcher = ShootSc::instance;
    Node* cells = g->BoxesGO.get();
    for (int i = 0; i < cells->childCount(); ++i) {
        const Vec3 p = cells->child(i)->localPosition();
        lines.push_back("cell " + std::to_string(i) + " at " + fixed(p.x) + " " + fixed(p.y));
    }
    // A brick or tile hangs under a cell node, so the parent's sibling index is the cell's number,
    // the same number the cell lines above use.
    auto where = [](Node* n) { return std::to_string(n->parent()->siblingIndex()); };
    for (const NodeRef& r : field->boxes) {
        Node* n = r.get();
        const auto* b = n->getComponent<boxScript>();
        // Values are recorded next to what the screen shows for them. A health that came back
        // while its label or colours did not is then a difference too.
        lines.push_back(
            "brick in " + where(n) + " health " + std::to_string(b->health) + " snapshot " +
            std::to_string(b->healthOnLastRound) + (n->activeSelf() ? " shown" : " hidden") +
            (b->isExplosive ? " lines " + std::to_string(b->directionUp) + std::to_string(b->explosiveDouble) : "") +
            " label " + textOf(b->healthText) + colours(*b));
    }
    for (const NodeRef& r : field->others) {
        Node* n = r.get();
        // Null for a tile that is not lightning, which then gets no strike part on its line.
        const auto* light = n->getComponent<lightScript>();
        lines.push_back("tile " + n->name + " " + n->tag + " in " + where(n) +
                        (n->activeSelf() ? " shown" : " hidden") +
                        (light ? " strikes " + std::to_string(light->strikesColumn()) +
                                     std::to_string(light->strikesRow()) + " bricks " + liveInLine(*light, *field)
                               : ""));
    }
    lines.push_back("score " + std::to_string(g->totalPoint) + "+" + std::to_string(g->currentRoundPoint) + " shown " +
                    textOf(g->pointTextUI));
    lines.push_back("stars " + std::to_string(g->starcount) + " of " + std::to_string(g->totalBoxCount));
    for (const NodeRef& s : g->acikstars) lines.push_back(std::string("lit star ") + (s->activeSelf() ? "on" : "off"));
    lines.push_back("combo " + std::to_string(g->combo) + " " + std::to_string(g->textCombo));
    lines.push_back("line " + std::to_string(g->currentLine) + " shown " + textOf(g->currentLineText) + " best " +
                    std::to_string(w.prefs().getInt(key::maxLineCount)) + " shown " + textOf(g->maxLineText));
    // The ball pool's size is part of the record, so a restore that sets the count without
    // supplying the balls is noticed.
    lines.push_back("balls " + std::to_string(launcher->ballcount) + " of " + std::to_string(launcher->ballshootCount) +
                    " shown " + textOf(launcher->ballCountText) + " pool " + std::to_string(launcher->ballList.size()) +
                    " back to standing " + std::to_string(g->toplarEskihalineDonmeliMi));
    const Vec3 at = launcher->node()->position();
    lines.push_back("launch at " + fixed(at.x) + " " + fixed(at.y));
    lines.push_back("bouncing " + std::to_string(w.prefs().getInt(key::sekentop)) + " marker " +
                    std::to_string(launcher->node()->child(1)->activeSelf()) + " ring " +
                    std::to_string(powerUpScript::instance->isSekenTopAktif) + " more balls ring " +
                    std::to_string(powerUpScript::instance->isMoreBallsAktif));
    return lines;
}

// The lines that differ, so a failure says what was not taken up.
std::string differences(const std::vector<std::string>& got, const std::vector<std::string>& want) {
    // Lines are paired by index, with "(none)" standing in past the shorter list. One missing
    // brick therefore shifts what follows, and the first difference is the one to read.
    std::string out;
    for (size_t i = 0; i < std::max(got.size(), want.size()); ++i) {
        const std::string g = i < got.size() ? got[i] : "(none)";
        const std::string w = i < want.size() ? want[i] : "(none)";
        if (g != w) out += "\n  now:  " + g + "\n  was:  " + w;
    }
    return out;
}

::testing::AssertionResult same(const std::vector<std::string>& got, const std::vector<std::string>& want) {
    if (got == want) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the run does not stand as it did:" << differences(got, want);
}

// Steps until the player could aim and everything has come to rest (the slide, the main ball's move).
void settle(World& w) {
    // A failed ASSERT here leaves only this helper; the calling test records the failure and
    // carries on.
    ASSERT_TRUE(test::waitUntilAimable(w));
    w.step(60);
}

// The game scene opened again, as the level select or the app's next start opens it.
void reopen(World& w) {
    // Only the scene is replaced. The world and its prefs stay, and the prefs are what carries the
    // kept run over. Pointers to nodes or singletons taken before this call must be fetched again
    // through instance.
    w.scenes().loadScene(2);
    w.step(2);
}

// Volleys aimed across the field, so they break bricks, take pickups and reach the tiles.
const std::vector<Vec2> kAims = {{0.35f, 1}, {-0.6f, 1}, {0.05f, 1}, {0.7f, 1}, {-0.2f, 1}, {0.5f, 1}};

struct Resume {
    const char* name;
    bool endless;
    int volleys;
};

// GoogleTest finds this by argument type and prints the case's name in failures instead of the raw
// bytes of the struct.
void PrintTo(const Resume& r, std::ostream* os) { *os << r.name; }

class TakenUp : public ::testing::TestWithParam<Resume> {};

TEST_P(TakenUp, TheRunStandsAsItWasLeftAndPlaysOnAsItWouldHave) {
    const Resume c = GetParam();
    Game w({kEveryTile}, c.endless);
    // Each volley takes the next aim, so four volleys use aims 0 to 3; the remainder wraps the
    // index should a case ask for more than six.
    for (int v = 0; v < c.volleys; ++v)
        ASSERT_TRUE(test::playVolley(*w, kAims[v % kAims.size()]))
            << "volley " << v << " state " << static_cast<int>(GameController::instance->levelState());
    settle(*w);
    const std::vector<std::string> before = standing(*w);
    const int score = GameController::instance->totalPoint;

    // Capturing starts only now, so the log holds what the reopening writes and nothing from the
    // volleys before it.
    test::LogCapture log;
    reopen(*w);
    settle(*w);
    EXPECT_TRUE(log.contains("Run restored")) << log.text();
    EXPECT_TRUE(same(standing(*w), before));
    // Two untouched fields would match even if nothing had been kept, so a level must have scored.
    // The endless case is not held to this.
    if (!c.endless) {
        EXPECT_GT(score, 0) << "the volleys broke nothing: the test shows little";
    }
    EXPECT_TRUE(GameController::instance->runRestoredNote->activeSelf());
    // The note was still up after settle, and these 300 further frames must be enough for it to
    // go.
    w->step(60 * 5);
    EXPECT_FALSE(GameController::instance->runRestoredNote->activeSelf()) << "the note goes by itself";

    // The next volley is played from there: the same aim breaks the same bricks as it would have.
    ASSERT_TRUE(test::playVolley(*w, kAims[0]));
    settle(*w);
    // This state was reached from a restored run, so the second reopen proves that such a run is
    // itself kept again after its next volley.
    const std::vector<std::string> afterRestored = standing(*w);
    reopen(*w);
    settle(*w);
    EXPECT_TRUE(same(standing(*w), afterRestored)) << "the volley after a restore is kept as well";
}

INSTANTIATE_TEST_SUITE_P(KeptRun, TakenUp,
                         ::testing::Values(Resume{"LevelAfterOneVolley", false, 1},
                                           Resume{"LevelAfterFourVolleys", false, 4},
                                           Resume{"EndlessAfterThreeVolleys", true, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

// The state is recorded before the shot, and the scene is opened again while the balls fly. The
// run must come back as it stood before the shot, with nothing of the unfinished volley in it.
TEST(KeptRun, OpenedAgainMidVolleyTheRunIsBackAtThatVolleysStart) {
    Game w({kEveryTile});
    ASSERT_TRUE(test::playVolley(*w, kAims[1]));
    settle(*w);
    const std::vector<std::string> before = standing(*w);
    ASSERT_TRUE(test::waitUntilAimable(*w));
    ShootSc* s = ShootSc::instance;
    const Vec3 launch = s->node()->position();
    // Touches are given in screen points, so a spot 8 to the right of the launcher and 20 above it
    // in the world is converted first.
    const Vec2 at = w->mainCamera->worldToScreenPoint({launch.x + 8, launch.y + 20, 0}).xy();
    for (const TouchPhase phase : {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Ended}) {
        w->input.pushTouch(0, at, phase);
        // One frame per phase lets the game see the press, the move and the release separately.
        w->step();
    }
    w->step(50);  // balls among the bricks
    ASSERT_FALSE(ShootSc::instance->canShoot) << "the volley is in flight";
    reopen(*w);
    settle(*w);
    EXPECT_TRUE(same(standing(*w), before));
}

TEST(KeptRun, ArmedPowerUpsAndTheirPaymentAreKeptTogether) {
    Game w({kEveryTile});
    // Enough coins for both power-ups; without them a refusal would end the test before anything
    // was armed.
    w->prefs().setInt(key::coin, 1000);
    ASSERT_TRUE(test::playVolley(*w, kAims[0]));
    settle(*w);
    ASSERT_EQ(GameController::instance->sekentop(), PowerUpRefusal::None);
    w->step(40);  // the lock after a use
    ASSERT_EQ(GameController::instance->moreBalls(5), PowerUpRefusal::None);
    w->step(40);
    const std::vector<std::string> before = standing(*w);
    // Read after both purchases. A restore that charged again, or gave the coins back while the
    // power-ups stayed armed, would change this number.
    const int coins = w->prefs().getInt(key::coin);
    reopen(*w);
    settle(*w);
    EXPECT_TRUE(same(standing(*w), before));
    EXPECT_EQ(w->prefs().getInt(key::coin), coins);
}

struct Unfit {
    const char* name;
    void (*spoil)(Game& w);  // what happened to the kept run, or to its level, while the game was closed
    // The reason expected in the log right after the opening bracket. It may be just the start of
    // the reason, as in the words-missing case.
    const char* why;
};

void PrintTo(const Unfit& u, std::ostream* os) { *os << u.name; }

class Dropped : public ::testing::TestWithParam<Unfit> {};

TEST_P(Dropped, AKeptRunThatDoesNotFitIsDroppedWithALineAndTheLevelStartsAfresh) {
    const Unfit& c = GetParam();
    Game w({kEveryTile});
    ASSERT_TRUE(test::playVolley(*w, kAims[0]));
    // Makes sure there is a kept run to spoil; otherwise the level would start afresh for the
    // wrong reason.
    ASSERT_TRUE(RunStore::holdsRun(w->prefs(), key::levelRun));
    c.spoil(w);
    test::LogCapture log;
    reopen(*w);
    settle(*w);
    EXPECT_TRUE(log.contains(std::string("kept run dropped (") + c.why)) << log.text();
    // The log counts levels from one, so level index 1 appears as level 2.
    EXPECT_TRUE(log.contains("); level 2 starts afresh")) << log.text();
    EXPECT_FALSE(log.contains("Run restored"));
    EXPECT_EQ(GameController::instance->totalPoint, 0);
    EXPECT_EQ(GameController::instance->levelState(), LevelState::Aiming);
    EXPECT_FALSE(GameController::instance->runRestoredNote->activeSelf());
    EXPECT_FALSE(RunStore::holdsRun(w->prefs(), key::levelRun)) << "a dropped run is not read again";
}

// The first two cases rewrite the level file, the rest damage the kept words in the prefs. Cutting
// the seed at its last comma and adding 15 changes only the ball count from 14. Word 0 is the
// format, raised from 1 to 2. Flipping the single bit 0x40 in word 30 is enough to break the
// checksum, and raising word 1 by 40 makes the run claim more than it holds.
INSTANTIATE_TEST_SUITE_P(
    KeptRun, Dropped,
    ::testing::Values(
        Unfit{"TheLevelChanged",
              [](Game& w) {
                  // The ball count stays at 14, so the changed tiles alone must be enough to drop
                  // the run.
                  w.write({test::seedOf({{3, 0, 1, 3}, {3, 1, 1, 3}}, 14)});  // one brick more, the rest gone
              },
              "the level file has changed since it was kept"},
        Unfit{"TheBallCountChanged", [](Game& w) { w.write({kEveryTile.substr(0, kEveryTile.rfind(',')) + ",15"}); },
              "the level file has changed since it was kept"},
        Unfit{"AnotherFormat", [](Game& w) { w->prefs().setInt("levelRun_0", RunRecord::kFormat + 1); },
              "it was written in format 2, not 1"},
        Unfit{"AWordDamaged",
              [](Game& w) { w->prefs().setInt("levelRun_30", w->prefs().getInt("levelRun_30") ^ 0x40); },
              "its checksum does not match its words"},
        Unfit{"WordsMissing", [](Game& w) { w->prefs().setInt("levelRun_1", w->prefs().getInt("levelRun_1") + 40); },
              "it says it holds"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KeptRun, AnotherLevelsRunWaitsForItsOwnLevel) {
    Game w({kEveryTile, test::seedOf({{0, 4, 1, 50}}, 3)});
    ASSERT_TRUE(test::playVolley(*w, kAims[0]));
    settle(*w);
    const std::vector<std::string> kept = standing(*w);
    // Index 2 is the second seed, with its single brick. Neither opening that level nor restarting
    // it may touch the run kept for index 1.
    w->prefs().setInt(key::activeLevel, 2);
    reopen(*w);
    settle(*w);
    EXPECT_EQ(boxesScript::instance->boxes.size(), 1u) << "the other level starts afresh";
    GameController::instance->restartLevel();  // and is started afresh again
    settle(*w);
    w->prefs().setInt(key::activeLevel, 1);
    reopen(*w);
    settle(*w);
    EXPECT_TRUE(same(standing(*w), kept));
}

struct Finish {
    const char* name;
    std::string seed;
    bool won;
};

void PrintTo(const Finish& f, std::ostream* os) { *os << f.name; }

class Finished : public ::testing::TestWithParam<Finish> {};

TEST_P(Finished, AFinishedRunIsNotOfferedAgain) {
    const Finish& c = GetParam();
    Game w({c.seed});
    // The loop stops as soon as the run ends, and six volleys bound it. One ball soon breaks the
    // brick of health 1, while the brick of health 999 in row 0 outlasts its single ball and the
    // level is lost.
    for (int v = 0; v < 6 && GameController::instance->isgamerunning(); ++v) ASSERT_TRUE(test::playVolley(*w, {0, 1}));
    ASSERT_EQ(GameController::instance->levelState(), c.won ? LevelState::Won : LevelState::Lost);
    EXPECT_FALSE(RunStore::holdsRun(w->prefs(), key::levelRun));
    test::LogCapture log;
    reopen(*w);
    settle(*w);
    EXPECT_FALSE(log.contains("Run restored"));
    EXPECT_EQ(GameController::instance->totalPoint, 0);
    EXPECT_EQ(GameController::instance->levelState(), LevelState::Aiming);
}

INSTANTIATE_TEST_SUITE_P(KeptRun, Finished,
                         ::testing::Values(Finish{"Won", test::seedOf({{0, 4, 1, 1}}, 3), true},
                                           Finish{"LostWithoutContinue", test::seedOf({{0, 0, 1, 999}}, 1), false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct Afresh {
    const char* name;
    void (*choose)(World& w);
};

void PrintTo(const Afresh& a, std::ostream* os) { *os << a.name; }

class StartedAfresh : public ::testing::TestWithParam<Afresh> {};

TEST_P(StartedAfresh, ATakenUpRunIsLeftForANewOneAndNotOfferedAgain) {
    Game w({kEveryTile});
    ASSERT_TRUE(test::playVolley(*w, kAims[0]));
    // The choice is made on a run that was already taken up, which is when the note and its
    // new-run button are showing.
    reopen(*w);
    settle(*w);
    ASSERT_TRUE(GameController::instance->runRestoredNote->activeSelf());
    ASSERT_GT(GameController::instance->totalPoint, 0);
    GetParam().choose(*w);
    settle(*w);
    EXPECT_EQ(GameController::instance->totalPoint, 0);
    // The seed lists 22 entries; the 7 of types 7 to 10 are not bricks, which leaves 15. A smaller
    // number would mean that bricks broken in the old run were still missing.
    EXPECT_EQ(boxesScript::instance->boxes.size(), 15u) << "the level's own bricks";
    EXPECT_FALSE(GameController::instance->runRestoredNote->activeSelf());
    EXPECT_FALSE(RunStore::holdsRun(w->prefs(), key::levelRun));
    // Opening once more shows that the choice also cleared the stored run, not just the one on
    // screen.
    reopen(*w);
    settle(*w);
    EXPECT_EQ(GameController::instance->totalPoint, 0) << "nothing of the old run comes back";
}

INSTANTIATE_TEST_SUITE_P(KeptRun, StartedAfresh,
                         ::testing::Values(Afresh{"NewRunOnTheNote",
                                                  [](World& w) {
                                                      test::press(
                                                          w, GameController::instance->runRestoredNote->find("newRun"));
                                                  }},
                                           Afresh{"RestartOnThePauseScreen",
                                                  [](World& w) {
                                                      // The restart button belongs to the pause menu, so
                                                      // the pause button is pressed first to open it.
                                                      test::press(w, InGameScript::instance->pauseButton->node());
                                                      test::press(w, UIElements::instance->PauseMenu->find("restart"));
                                                  }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(KeptRun, TheEndlessModeTakenUpAtLine37KeepsItsBestLine) {
    Game g({kEveryTile}, true);
    // Set before the reopen, so the scene starts with this record in place. At 52 it stays above
    // every line this test reaches.
    g->prefs().setInt(key::maxLineCount, 52);  // a better run before this one
    reopen(*g);
    // The planner: the player-like bot often loses an endless run well before line 37.
    AutoplayBot* bot = AutoplayBot::attach(*g, BotKind::Planner);
    for (int frame = 0; frame < 60 * 60 * 30 && GameController::instance->currentLine < 37; ++frame) g->step();
    ASSERT_EQ(GameController::instance->currentLine, 37);
    ASSERT_TRUE(GameController::instance->isgamerunning()) << "the bot lost the run before line 37";
    g->destroyImmediate(bot->node());
    settle(*g);
    const std::vector<std::string> before = standing(*g);
    reopen(*g);
    settle(*g);
    EXPECT_TRUE(same(standing(*g), before));
    EXPECT_EQ(GameController::instance->currentLine, 37);
    EXPECT_EQ(textOf(GameController::instance->currentLineText), "37");
    EXPECT_EQ(g->prefs().getInt(key::maxLineCount), 52);
    EXPECT_EQ(textOf(GameController::instance->maxLineText), "52");
    // The run goes on from line 37: the next row's bricks have the next line's health.
    ASSERT_TRUE(test::playVolley(*g, {0.3f, 1}));
    EXPECT_EQ(GameController::instance->currentLine, 38);
    // The highest health on the whole field stands for the new row, so there is no need to find
    // out which bricks came last.
    int newest = 0;
    for (const NodeRef& r : boxesScript::instance->boxes)
        newest = std::max(newest, r->getComponent<boxScript>()->health);
    EXPECT_GE(newest, 38);
}

}  // namespace
}  // namespace nv
