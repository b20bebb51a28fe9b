#pragma once
// The game scene as a player meets it, for the benchmarks: the real scene
// builders, a level's cells played with a volley of 1000 balls, the floor that
// gathers them, and the bot that aims and releases each volley with touches.
// Nothing is switched off: bricks break, balls land and slide home, pop-ups
// show, rows slide after each volley.
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/node.hpp"
#include "engine/core/prefs.hpp"
#include "engine/core/world.hpp"
#include "engine/gfx/audio_clips.hpp"
#include "field/boxes_script.hpp"
#include "field/shoot_sc.hpp"
#include "game/autoplay_bot.hpp"
#include "game/game_controller.hpp"
#include "game/playtest_seed.hpp"
#include "game/save_data.hpp"
#include "scenes/scene_registry.hpp"

namespace nv::bench {

constexpr int kVolleyBalls = 1000;
/// The volley of the field above the bricks: more balls than kVolleyBalls, so that the launcher is still
/// firing when a thousand are in the air.
constexpr int kAboveTheBricksBalls = 1500;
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

/// Bricks of `health` where `brick(row, column)` says so; row 0 is the lowest of the 17, column 0 the left one.
template <class F>
inline std::string fieldOf(F brick, int health, int balls) {
    std::string seed;
    for (int i = 0; i < boxesScript::kLevelCells; ++i) {
        const int row = boxesScript::kLevelCells / boxesScript::kRowCells - 1 - i / boxesScript::kRowCells;
        const int column = i % boxesScript::kRowCells;
        seed += brick(row, column) ? "1," + std::to_string(health) + "," : "0,0,";
    }
    return seed + std::to_string(balls);
}

/// Balls above the bricks: the lowest row a wall of bricks with a gap at the left wall, every row from the
/// ninth up full, and bricks strong enough to hold. Balls that get through the gap stay between the wall
/// and the rows above for long and find their way down only through it, so a thousand fly at once, as when
/// a player opens a hole in a row: each ball stays up more than 50 s of game time, and the launcher fires
/// 20 a second, so the bot's third volley of kAboveTheBricksBalls (the rows have slid twice by then) has
/// over 1000 in flight at its height.
inline std::string aboveTheBricks(int balls) {
    constexpr int kHealth = 99999;  // the most a seed may give
    return fieldOf([](int row, int column) { return (row == 0 && column != 0) || row >= 8; }, kHealth, balls);
}

class RealGameScene {
public:
    /// Loads the game scene on `seed` with the bot attached; `recallAfter` is the bot's patience in real seconds.
    explicit RealGameScene(const std::string& seed, float recallAfter = 120) {
        dir_ = std::filesystem::temp_directory_path() / ("nv_bench_" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(dir_);
        world_ = std::make_unique<World>();
        World& w = *world_;
        w.dataFolder = dir_.string();
        w.random.setSeed(7);
        w.screen = {1080, 1920};
        AudioClips::load();
        registerScenes(w, SceneOptions{.headless = true});
        PlaytestSeed::set(seed);
        w.scenes().loadScene(2);
        w.step(45);
        PlaytestSeed::clear();
        // The planner: its volleys reach the most balls in flight, which is what the frame budgets are about.
        AutoplayBot* bot = AutoplayBot::attach(w, BotKind::Planner);
        // The bench plays volleys out to their last landing: a recall would cut them short.
        bot->recallAfter = recallAfter;
        bot->restartAfterEnd = false;
        // The budgets are about the field as built: a cleared row would open it.
        bot->usesPowerUps = false;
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

    /// Steps until the bot has released `volleys` volleys in all and the last of them is settled, or the level ended.
    void playVolleys(int volleys, int maxFrames = 60 * 600) {
        for (int i = 0; i < maxFrames && !ended(); ++i) {
            world_->step(1);
            const AutoplayBot* bot = AutoplayBot::instance;
            if (bot && bot->volleysPlayed() >= volleys && !bot->volleyInFlight()) return;
        }
    }

    bool ended() const {
        const GameController* gc = GameController::instance;
        return !gc || !gc->isgamerunning();
    }

    int volleys() const { return AutoplayBot::instance ? AutoplayBot::instance->volleysPlayed() : 0; }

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
