#pragma once
// The game scene as a player meets it, for the benchmarks: the real scene
// builders, a level's cells played with a volley of 1000 balls, the floor that
// gathers them, and the bot that aims and releases each volley with touches.
// Nothing is switched off: bricks break, balls land and slide home, pop-ups
// show, rows slide after each volley.
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/camera.hpp"
#include "engine/core/input.hpp"
#include "engine/core/node.hpp"
#include "engine/core/prefs.hpp"
#include "engine/core/world.hpp"
#include "engine/gfx/audio_clips.hpp"
#include "field/aiming.hpp"
#include "field/boxes_script.hpp"
#include "field/shoot_sc.hpp"
#include "game/autoplay_bot.hpp"
#include "game/game_controller.hpp"
#include "game/playtest_seed.hpp"
#include "game/save_data.hpp"
#include "scenes/scene_registry.hpp"
#include "services/pref_keys.hpp"

namespace nv::bench {

constexpr int kVolleyBalls = 1000;
/// The level file's fullest level: 105 bricks and tiles over 16 rows.
constexpr int kFullestLevel = 99;

/// A level's cells with the ball count replaced, as the designer's play-test hands it over.
inline std::string levelWithBalls(int level, int balls) {
    SaveData data;
    auto parsed = data.loadLevel(level);
    std::string seed;
    if (!parsed.ok()) return seed;
    for (const TilePair& p : parsed.value().pairs)
        seed += std::to_string(p.type) + "," + std::to_string(p.health) + ",";
    return seed + std::to_string(balls);
}

/// A field drawn row by row, lowest row first: in each row's nine characters "W" is a wall brick of the most
/// health a seed may give, "b" a brick of `health`, "L" a launcher tile, "+" a one-ball pickup, anything
/// else an empty cell. Rows above the last given are empty.
inline std::string fieldOf(std::initializer_list<std::string_view> rows, int health, int balls) {
    constexpr int kRows = boxesScript::kLevelCells / boxesScript::kRowCells;
    std::string seed;
    for (int i = 0; i < boxesScript::kLevelCells; ++i) {
        const auto row = static_cast<size_t>(kRows - 1 - i / boxesScript::kRowCells);
        const auto column = static_cast<size_t>(i % boxesScript::kRowCells);
        const char c = row < rows.size() && column < rows.begin()[row].size() ? rows.begin()[row][column] : '.';
        seed += c == 'W'   ? "1,99999,"
                : c == 'b' ? "1," + std::to_string(health) + ","
                : c == 'L' ? "7,0,"
                : c == '+' ? "9,0,"
                           : "0,0,";
    }
    return seed + std::to_string(balls);
}

/// One row of bricks standing high, the tenth from the bottom: the first volley's end slides the rows down
/// fast, which triples the next volley, and leaves them low enough that the next slide is a plain one.
/// Their health outlasts both volleys.
inline std::string rowsStandingHigh(int balls) {
    constexpr int kHealth = 20000;
    return fieldOf({"", "", "", "", "", "", "", "", "", "bbbbbbbbb"}, kHealth, balls);
}

/// The volley of the field that holds balls up: enough that the launcher is still firing when a thousand fly.
constexpr int kHeldBalls = 3000;

/// Balls held above the bricks, as when a player opens a hole in a low wall under launcher tiles: the lowest
/// row is a wall with a gap over the launch point, the row above it has three launcher tiles, and a row of
/// bricks that break under the volley stands higher up. A ball that gets through the gap flies between the
/// wall and the top of the field, and each one that falls onto a launcher tile is thrown up again in a
/// direction of its own, so the balls spread over the space and find the gap again only after long (over a
/// minute and a half of game time on average). The launcher fires 20 balls a second of game time, so more
/// than a thousand are in flight once the game runs at 3.5 times, while the volley is still being fired.
inline std::string ballsHeldUp(int balls) {
    constexpr int kBreakable = 1500;  // broken during the volley: breaks and pop-ups among a thousand balls
    return fieldOf({"WWWW.WWWW", "L...L...L", "", "", "", "", "..bbbbb.."}, kBreakable, balls);
}

/// The aim that sends every ball of the first volley through the gap over the launch point: 2 degrees right
/// of straight up.
inline Vec2 heldAim() { return Vec2{0, 1}.rotated(-2.0f); }

/// A finger that releases every volley along one fixed aim, as a player does: down, a move and up on a point
/// along it, one touch phase a frame, each time the launcher may shoot again.
class FixedAim {
public:
    explicit FixedAim(Vec2 direction) : direction_(direction.normalized()) {}

    /// Feeds this frame's touch, if any; call before each frame.
    void beforeFrame(World& w) {
        if (next_ < 3) {
            w.input.pushTouch(0, at_, kPhases[next_++]);
            return;
        }
        const GameController* gc = GameController::instance;
        const ShootSc* s = ShootSc::instance;
        const Aiming* aim = Aiming::instance;
        if (!gc || !s || !aim || !w.mainCamera || gc->levelState() != LevelState::Aiming || !s->canShoot ||
            !aim->canTouch)
            return;
        const Vec3 from = s->node()->position();
        at_ =
            w.mainCamera->worldToScreenPoint({from.x + direction_.x * kReach, from.y + direction_.y * kReach, 0}).xy();
        next_ = 0;
        ++volleys_;
        w.input.pushTouch(0, at_, kPhases[next_++]);
    }
    /// Volleys released so far.
    int volleys() const { return volleys_; }
    /// True between a release and the launcher being ready again.
    bool volleyInFlight() const { return next_ < 3 || (ShootSc::instance && !ShootSc::instance->canShoot); }

private:
    static constexpr float kReach = 20;  // world units along the aim: inside the field on a portrait screen
    static constexpr TouchPhase kPhases[3] = {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Ended};
    Vec2 direction_;
    Vec2 at_{};
    int next_ = 3;
    int volleys_ = 0;
};

class RealGameScene {
public:
    /// How the scene is played.
    struct Options {
        float recallAfter = 120;  ///< the bot's patience in real seconds
        bool bot = true;          ///< the planner bot plays; without it the caller's touches do
        bool endless = false;     ///< the endless mode instead of the seed's level (the seed is then not used)
    };

    /// Loads the game scene on `seed` (a play-test of those cells), the bot attached unless told otherwise.
    explicit RealGameScene(const std::string& seed) : RealGameScene(seed, Options{}) {}
    RealGameScene(const std::string& seed, Options options) {
        dir_ = std::filesystem::temp_directory_path() / ("nv_bench_" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(dir_);
        world_ = std::make_unique<World>();
        World& w = *world_;
        w.dataFolder = dir_.string();
        w.random.setSeed(7);
        w.screen = {1080, 1920};
        AudioClips::load();
        registerScenes(w, SceneOptions{.headless = true});
        if (options.endless)
            w.prefs().setInt(key::activeLevel, -1);
        else
            PlaytestSeed::set(seed);
        w.scenes().loadScene(2);
        w.step(45);
        PlaytestSeed::clear();
        if (!options.bot) return;
        // The planner: its volleys reach the most balls in flight, which is what the frame budgets are about.
        AutoplayBot* bot = AutoplayBot::attach(w, BotKind::Planner);
        // The bench plays volleys out to their last landing: a recall would cut them short.
        bot->recallAfter = options.recallAfter;
        bot->restartAfterEnd = false;
    }
    ~RealGameScene() {
        world_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    RealGameScene(const RealGameScene&) = delete;
    RealGameScene& operator=(const RealGameScene&) = delete;

    World& world() { return *world_; }
    /// False when the level refused the seed (its reason is in the log): nothing would be played.
    bool started() const { return GameController::instance && GameController::instance->levelStarted(); }

    bool ended() const {
        const GameController* gc = GameController::instance;
        return !gc || !gc->isgamerunning();
    }

    /// Balls that were flying at the last call and are not any more (landed or gathered).
    int landedSinceLastCall() {
        int landed = 0;
        ShootSc* s = ShootSc::instance;
        if (!s) return 0;
        flying_.resize(s->ballList.size(), false);
        for (size_t i = 0; i < s->ballList.size(); ++i) {
            Node* b = s->ballList[i].get();
            const bool now = b && b->activeSelf();
            landed += flying_[i] && !now;
            flying_[i] = now;
        }
        return landed;
    }

    int inFlight() const {
        int n = 0;
        if (ShootSc* s = ShootSc::instance)
            for (const NodeRef& r : s->ballList)
                if (Node* b = r.get(); b && b->activeSelf()) ++n;
        return n;
    }

    int liveBricks() const {
        int n = 0;
        if (boxesScript* bs = boxesScript::instance)
            for (const NodeRef& r : bs->boxes)
                if (Node* b = r.get(); b && b->activeInHierarchy()) ++n;
        return n;
    }

    /// Balls whose centre lies outside the field's walls.
    int escaped() const {
        ShootSc* shoot = ShootSc::instance;
        if (!shoot) return 0;
        Node* field = shoot->node()->parent();
        const float left = field->find("solCizgi")->position().x;
        const float right = field->find("sagCizgi")->position().x;
        const float top = field->find("ustCizgi")->position().y;
        const float bottom = field->find("altCizgi")->position().y;
        int n = 0;
        for (const NodeRef& r : shoot->ballList)
            if (Node* b = r.get(); b && b->activeSelf()) {
                const Vec2 p = b->position().xy();
                if (p.x < left || p.x > right || p.y > top || p.y < bottom) ++n;
            }
        return n;
    }

private:
    std::filesystem::path dir_;
    std::unique_ptr<World> world_;
    std::vector<bool> flying_;
};

}  // namespace nv::bench
