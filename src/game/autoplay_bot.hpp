#pragma once
// A player that plays by itself. Each volley it casts a spread of shots through
// the field the way the aim preview does, takes the one that reaches the most
// (and the lowest) bricks, and plays it with real scripted touches; it presses
// recall when a volley runs long, and the win or lose screen's buttons after
// the end. Nothing in it is random, so a run repeats exactly for a given seed.
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/input.hpp"
#include "engine/core/math_types.hpp"
#include "engine/core/scene_instance.hpp"
#include "game/bot_run.hpp"

namespace nv {

class World;
class boxScript;

class AutoplayBot : public SceneInstance<AutoplayBot> {
public:
    static constexpr int kFinger = 0;            // the first touch: the one aiming reads
    static constexpr float kMaxAimAngle = 84;    // inside the aim's clamp of 85 degrees
    static constexpr int kAimSteps = 169;        // one degree apart across the spread
    static constexpr int kMaxBounces = 14;       // enough for a path to wander among the bricks and come back
    static constexpr size_t kExpectedRuns = 16;  // levels one program plays, most often one

    int volleyLimit = 0;          ///< quit the app after this many volleys in all (0: no limit)
    bool restartAfterEnd = true;  ///< press next level after a win and retry after a loss
    float recallAfter = 30;       ///< real seconds a volley may run before recall is pressed
    float endPause = 4;           ///< real seconds the win or lose screen stays before the bot moves on
    float settleTime = 0.75f;     ///< game seconds to wait after a volley so the rows have finished sliding

    AutoplayBot() = default;
    AutoplayBot(const AutoplayBot& o);

    void update() override;

    /// Adds a bot to the active scene of `world` and returns it.
    static AutoplayBot* attach(World& world);
    /// Steps `world` until the level or run in progress ends or `maxFrames` pass; returns that run's record.
    static BotRun playToEnd(World& world, uint64_t maxFrames);

    /// The aim the bot would take now (a unit direction from the launch point); none when nothing can be aimed.
    std::optional<Vec2> chooseAim() const;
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

private:
    enum class Phase { Ready, Launching, Flying, Ended, Restarting, Stopped };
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
    double scoreShot(Vec2 origin, Vec2 direction, float radius, int balls) const;
    Vec2 touchPointFor(Vec2 origin, Vec2 direction) const;
    double realNow() const;

    Phase phase_ = Phase::Ready;
    std::deque<ScriptedTouch> script_;
    std::vector<BotRun> runs_;
    bool runOpen_ = false;
    int volleys_ = 0;
    float readyFor_ = 0;
    double phaseSince_ = 0;
    bool recallPressed_ = false;
    double recallAt_ = 0;
    int failedLaunches_ = 0;
    mutable std::vector<std::pair<boxScript*, int>> shotContacts_;  // scoreShot's list, kept between shots
};

}  // namespace nv
