#pragma once
// A player that plays by itself. Each volley it picks a shot, by default the way a person
// does from what the screen shows (PlayerAim), or with the strong planner (PlannerAim), and
// plays it with real scripted touches; it presses recall when a volley runs long, and the win
// or lose screen's buttons after the end. Like a careful player it spends its coins on one
// continue after a loss that came near a win, and in level play, rarely, on a power-up when the
// level is at stake (CarefulSpending), pressing the power-up's own button; it keeps the price of
// the continue while it may still want one. Its random draws come from its own seed, so a run
// repeats exactly for a given seed and screen, and another seed plays another game.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/input.hpp"
#include "engine/core/math_types.hpp"
#include "engine/core/random.hpp"
#include "engine/core/scene_instance.hpp"
#include "field/power_up_kind.hpp"
#include "game/bot_run.hpp"
#include "game/careful_spending.hpp"
#include "game/planner_aim.hpp"

namespace nv {

class World;

/// Which way the bot picks its shots.
enum class BotKind { Player, Planner };

/// The bot's name on the command line: "player" or "planner".
const char* botName(BotKind kind);
/// The bot named `name`; none for an unknown name.
std::optional<BotKind> botNamed(const std::string& name);

class AutoplayBot : public SceneInstance<AutoplayBot> {
public:
    static constexpr int kFinger = 0;              // the first touch: the one aiming reads
    static constexpr double kContinueFrom = 0.6;   // the share of bricks broken that makes a continue worth coins
    static constexpr int kMostContinues = 1;       // per run
    static constexpr size_t kExpectedRuns = 16;    // levels one program plays, most often one
    static constexpr size_t kExpectedShots = 512;  // the shots a long run plays; the list grows past it

    BotKind kind = BotKind::Player;
    int volleyLimit = 0;          ///< quit the app after this many volleys in all (0: no limit)
    bool restartAfterEnd = true;  ///< press next level after a win and retry after a loss
    float recallAfter = 30;       ///< real seconds a volley may run before recall is pressed
    float endPause = 4;           ///< real seconds the win or lose screen stays before the bot moves on
    float settleTime = 0.75f;     ///< game seconds to wait after a volley so the rows have finished sliding
    bool usesPowerUps = true;     ///< off: no power-up is bought, and the level is played as drawn

    AutoplayBot() = default;
    AutoplayBot(const AutoplayBot& o);

    void update() override;

    /// Adds a bot to the active scene of `world` and returns it.
    static AutoplayBot* attach(World& world, BotKind kind = BotKind::Player, uint64_t seed = 0);
    /// Seeds the bot's own draws (its aim error and its choices).
    void setSeed(uint64_t seed);
    /// Steps `world` until the level or run in progress ends or `maxFrames` pass; returns that run's record.
    static BotRun playToEnd(World& world, uint64_t maxFrames);

    /// The aim the bot takes now (a unit direction from the launch point); none when nothing can be aimed.
    /// Each call takes the bot's next random draws.
    std::optional<Vec2> chooseAim();
    /// The aims of the volleys released so far, in order.
    const std::vector<Vec2>& shotsPlayed() const { return shots_; }
    /// Every run seen so far, the one in progress last.
    const std::vector<BotRun>& runs() const { return runs_; }
    /// Runs that have ended (won, lost or not started).
    int finishedRuns() const;
    /// Volleys launched in all runs.
    int volleysPlayed() const { return volleys_; }
    /// True between the launch of a volley and the moment it is settled.
    bool volleyInFlight() const { return phase_ == Phase::Launching || phase_ == Phase::Flying; }
    /// One summary line per run.
    std::vector<std::string> summary() const;
    /// The coins, the reserve kept for a continue, and what the power-up bar shows now.
    Wallet wallet() const;

private:
    enum class Phase { Ready, Launching, Flying, PoweringUp, Ended, Continuing, Restarting, Stopped };
    struct ScriptedTouch {
        Vec2 position;
        TouchPhase phase;
    };

    void trackRun();
    void closeRun(BotOutcome outcome);
    BotOutcome endOutcome() const;
    void settleVolley();
    void shoot();
    void pressNode(Node* target);
    bool pressButtonOf(Node* target);
    void moveOnAfterEnd();
    bool buyContinue();
    bool powerUpsInPlay() const;
    bool spendBeforeVolley();
    void watchVolley();
    bool pressPowerUp(PowerUp kind);
    void confirmPowerUp();
    Vec2 touchPointFor(Vec2 origin, Vec2 direction) const;
    double realNow() const;

    Phase phase_ = Phase::Ready;
    // The touches still to send, one a frame; a press queues at most two, so a small ring never allocates.
    static constexpr size_t kScriptRoom = 4;
    std::array<ScriptedTouch, kScriptRoom> script_{};
    size_t scriptHead_ = 0;
    size_t scriptCount_ = 0;
    void queueTouch(Vec2 position, TouchPhase phase);
    std::vector<BotRun> runs_;
    bool runOpen_ = false;
    int volleys_ = 0;
    float readyFor_ = 0;
    double phaseSince_ = 0;
    bool recallPressed_ = false;
    double recallAt_ = 0;
    int failedLaunches_ = 0;
    // A power-up pressed and not yet seen paid: what its coins and stock were before the press.
    struct PendingPowerUp {
        bool active = false;
        PowerUp kind = PowerUp::alttanSil;
        int coins = 0;
        int stock = 0;
        double since = 0;
    };
    PendingPowerUp pending_;
    bool spentThisVolley_ = false;  // one power-up per volley at most
    bool takeBackTried_ = false;
    long lastChanceAtLaunch_ = 0;  // health of the bricks at the line when the volley left
    Random rng_;
    PlannerAim planner_;  // its lists kept from aim to aim
    std::vector<Vec2> shots_;
};

}  // namespace nv
