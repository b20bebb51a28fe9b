// Frames of real play in the game scene, without drawing: volleys of a
// thousand balls and more are aimed and released with touches, the launcher
// speeds the game up to 3.5 times as it does for a long volley, bricks break
// with their pop-ups, balls land on the floor and slide to the landing point,
// and the rows slide after each volley. Every frame from the first aim on is
// measured (the level's start readies what play will need; play itself may
// not ask the heap), the frames between volleys (the rows' slide, the aim)
// included. The frame a level ends in (it opens the win or lose screen) is not
// counted.
//
// Scenes:
//   FullestLevel  the level file's fullest level (bricks, tiles, bombs), nine volleys of 1000 balls aimed by
//                 the planner bot: as in most play, a few dozen balls fly at a time, and the frames are full of
//                 launches, landings and breaks.
//   BallsHeldUp   one volley of 3000 balls sent by a finger at a fixed aim through a gap in a low wall, where
//                 launcher tiles keep throwing them up (see real_game_scene.hpp): over a thousand fly at once
//                 at time scale 3.5, while bricks among them break. Played to the volley's last landing.
//   AfterGrants   the fullest level at a fixed aim, its second volley with the more-balls power-up (pressed
//                 on its button) and the ad's 50 balls (paid as the video's close pays them) on top.
//   EndlessRows   the endless mode played by the planner bot for 30 volleys: a new row after every volley,
//                 the field full and its bottom row recycled from the tenth on.
//   FastSlide     a field whose only row stands high, at a fixed aim: the first volley's end slides the
//                 rows down fast, and the second volley has three times the balls.
//   AfterClearRow, AfterExplodingBricks  the fullest level at a fixed aim, its second volley after the
//                 clear-row or the exploding-bricks power-up (pressed on its button), which put a clearing
//                 line or new bricks with their lines in.
// Time: the mean of every measured frame (one benchmark iteration plays them all). Counters:
//   full_volley_ms      mean frame time while 1000 or more balls fly at time scale 3.5
//   full_volley_worst_ms  the slowest of those frames
//   full_volley_frames  how many frames that was
//   peak_balls          the most balls in flight in one frame
//   peak_ms, peak_frames  mean frame time while at least 90 % of that many fly at time scale 3.5
//   worst_ms            the slowest frame
//   allocs_per_frame    heap allocations per measured frame
//   frames_allocating   share of measured frames that allocated at all
//   landings, bricks_broken (not in the endless mode; bricks sliding into view count against it), volleys,
//   pickup_balls (balls the pickups added), granted_balls (by the power-up and the ad),
//   power_up_used (1 when the pressed power-up did its work), endless_rows (rows the endless mode added):
//   the work the frames did
//   level_ended         1 when the level ended before the measured volleys did
//   escaped             the most balls found outside the walls in any measured frame
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "allocation_counter.hpp"
#include "engine/core/rect_transform.hpp"
#include "field/power_up_button.hpp"
#include "field/power_up_script.hpp"
#include "real_game_scene.hpp"
#include "services/reward_payers.hpp"

namespace {

using nv::bench::RealGameScene;

constexpr float kFullSpeed = 3.5f;
// The fullest level is played on for long, so that its frames see every kind of tile at work (pickups
// taken, bombs going off, rows sliding).
constexpr int kLongRunVolleys = 9;
constexpr int kGrantVolleys = 3;      // one before the grants, the one with them, one after
constexpr int kEndlessVolleys = 30;   // the field is full after ten; every later row recycles the bottom one
constexpr int kMaxFrames = 60 * 900;  // fifteen minutes of play: far more than the volleys take
const nv::Vec2 kGrantAim = nv::Vec2{0, 1}.rotated(25.0f);  // up and to the left, into the fullest level's tiles

/// The planner bot plays; the bench only watches.
struct BotPlayer {
    void beforeFrame(nv::World&) {}
    int volleys() const { return nv::AutoplayBot::instance ? nv::AutoplayBot::instance->volleysPlayed() : 0; }
    bool volleyInFlight() const { return nv::AutoplayBot::instance && nv::AutoplayBot::instance->volleyInFlight(); }
};

bool aimable() {
    const nv::GameController* gc = nv::GameController::instance;
    return gc && gc->levelState() == nv::LevelState::Aiming && nv::ShootSc::instance->canShoot;
}

void touchMiddleOf(nv::World& w, nv::Node* button, nv::TouchPhase phase) {
    const nv::Rect r = nv::RectTransform::of(button)->worldRect();
    w.input.pushTouch(0, {r.x + r.w * 0.5f, r.y + r.h * 0.5f}, phase);
}

/// A finger at a fixed aim that, before its second volley, presses one power-up's button and waits for its
/// work to be done, as a player watching the field would.
class PressingPlayer {
public:
    PressingPlayer(nv::Vec2 aim, nv::Node* (*button)()) : aim_(aim), button_(button) {}

    void beforeFrame(nv::World& w) {
        if (aim_.volleys() == 1 && !aim_.volleyInFlight() && step_ < 2 && aimable()) {
            if (nv::Node* b = button_())
                touchMiddleOf(w, b, step_ == 0 ? nv::TouchPhase::Began : nv::TouchPhase::Ended);
            ++step_;
            return;
        }
        if (step_ >= 2 && step_ < 2 + kWaitFrames) {
            if (step_ == 2) {
                const nv::Node* b = button_();
                const auto* button = b ? b->getComponent<nv::PowerUpButton>() : nullptr;
                used_ = button && button->lastPress() == nv::PowerUpRefusal::None;
            }
            ++step_;
            return;
        }
        aim_.beforeFrame(w);
    }
    int volleys() const { return aim_.volleys(); }
    bool volleyInFlight() const { return aim_.volleyInFlight(); }
    bool powerUpUsed() const { return used_; }

private:
    static constexpr int kWaitFrames = 120;  // the conversions, the cleared row's settling and slide
    nv::bench::FixedAim aim_;
    nv::Node* (*button_)();
    int step_ = 0;
    bool used_ = false;
};

nv::Node* clearRowButton() {
    return nv::powerUpScript::instance ? nv::powerUpScript::instance->alttanSil[0].get() : nullptr;
}
nv::Node* explodingBricksButton() {
    return nv::powerUpScript::instance ? nv::powerUpScript::instance->patlayanTop.get() : nullptr;
}

/// A finger at a fixed aim that, before its second volley, presses the more-balls button and takes the ad's
/// balls, as a player who watched the video.
class GrantingPlayer {
public:
    explicit GrantingPlayer(nv::Vec2 aim) : aim_(aim) {}

    void beforeFrame(nv::World& w) {
        if (aim_.volleys() == 1 && !aim_.volleyInFlight() && step_ < 3 && aimable()) {
            grant(w);
            return;
        }
        if (step_ == 3) {
            const nv::ShootSc* s = nv::ShootSc::instance;
            granted_ = s->ballcount - s->ballshootCount;
            ++step_;
        }
        aim_.beforeFrame(w);
    }
    int volleys() const { return aim_.volleys(); }
    bool volleyInFlight() const { return aim_.volleyInFlight(); }
    int granted() const { return granted_; }

private:
    // One step a frame: the finger down on the more-balls button, up, then the video's close pays the ad's balls.
    void grant(nv::World& w) {
        nv::powerUpScript* bar = nv::powerUpScript::instance;
        nv::Node* button = bar ? bar->moreBalls.get() : nullptr;
        if (step_ < 2 && button) {
            touchMiddleOf(w, button, step_ == 0 ? nv::TouchPhase::Began : nv::TouchPhase::Ended);
        } else if (step_ == 2) {
            nv::RewardPayers::pay("addBalls");
        }
        ++step_;
    }
    nv::bench::FixedAim aim_;
    int step_ = 0;
    int granted_ = 0;
};

template <class Player>
void playFrames(benchmark::State& state, RealGameScene& scene, Player& player, int measuredVolleys) {
    if (!scene.started()) {
        state.SkipWithError("the level refused its seed; the log says why");
        return;
    }
    nv::World& w = scene.world();
    const int firstVolley = player.volleys();
    const int ballsBefore = nv::ShootSc::instance ? nv::ShootSc::instance->ballshootCount : 0;
    const int lineBefore = nv::GameController::instance->currentLine;
    const int bricksBefore = scene.liveBricks();
    long frames = 0, allocating = 0, allocations = 0, fullFrames = 0;
    double seconds = 0, fullSeconds = 0;
    double worst = 0;
    double fullWorst = 0;
    int landings = 0, escaped = 0, peak = 0;
    struct Frame {
        int balls;
        double seconds;
        bool fullSpeed;
    };
    std::vector<Frame> log;
    log.reserve(static_cast<size_t>(kMaxFrames));
    scene.landedSinceLastCall();
    for (auto _ : state) {
        // One iteration plays every measured frame; its time is set to the mean frame.
        for (int i = 0; i < kMaxFrames && !scene.ended(); ++i) {
            if (player.volleys() >= firstVolley + measuredVolleys && !player.volleyInFlight()) break;
            const long a0 = gAllocations.load();
            const auto t0 = std::chrono::steady_clock::now();
            allocationTrace(true);
            // The touches of the frame go in as the platform's events would, at its start.
            player.beforeFrame(w);
            w.step(1);
            allocationTrace(false);
            const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            const long a = gAllocations.load() - a0;
            // The frame the level ends in opens its win or lose screen: a change of screen, not play.
            if (scene.ended()) {
                allocationTraceNote("the stacks above are of the frame the level ended in: not counted");
                break;
            }
            if (a > 0) allocationTraceNote("the stacks above are of a measured frame");
            ++frames;
            seconds += s;
            worst = std::max(worst, s);
            allocations += a;
            allocating += a > 0;
            const int nowFlying = scene.inFlight();
            if (nowFlying >= nv::bench::kVolleyBalls && w.time.timeScale == kFullSpeed) {
                ++fullFrames;
                fullSeconds += s;
                fullWorst = std::max(fullWorst, s);
            }
            peak = std::max(peak, nowFlying);
            log.push_back({nowFlying, s, w.time.timeScale == kFullSpeed});
            landings += scene.landedSinceLastCall();
            escaped = std::max(escaped, scene.escaped());
        }
        state.SetIterationTime(seconds / static_cast<double>(std::max(1L, frames)));
    }
    const auto perFrame = [&](double v) { return v / static_cast<double>(std::max(1L, frames)); };
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["full_volley_ms"] = fullFrames ? fullSeconds * 1000.0 / static_cast<double>(fullFrames) : 0;
    state.counters["full_volley_worst_ms"] = fullWorst * 1000.0;
    state.counters["full_volley_frames"] = static_cast<double>(fullFrames);
    state.counters["peak_balls"] = peak;
    long peakFrames = 0;
    double peakSeconds = 0;
    for (const Frame& f : log)
        if (f.fullSpeed && f.balls * 10 >= peak * 9) {
            ++peakFrames;
            peakSeconds += f.seconds;
        }
    state.counters["peak_frames"] = static_cast<double>(peakFrames);
    state.counters["peak_ms"] = peakFrames ? peakSeconds * 1000.0 / static_cast<double>(peakFrames) : 0;
    state.counters["worst_ms"] = worst * 1000.0;
    state.counters["allocs_per_frame"] = perFrame(static_cast<double>(allocations));
    state.counters["frames_allocating"] = perFrame(static_cast<double>(allocating));
    state.counters["landings"] = landings;
    // The endless mode adds bricks with every row: the live count says nothing of breaks there.
    if (!nv::GameController::instance->unlimitedMode)
        state.counters["bricks_broken"] = bricksBefore - scene.liveBricks();
    state.counters["volleys"] = player.volleys() - firstVolley;
    if constexpr (requires { player.granted(); }) state.counters["granted_balls"] = player.granted();
    if constexpr (requires { player.powerUpUsed(); }) state.counters["power_up_used"] = player.powerUpUsed();
    state.counters["endless_rows"] =
        nv::GameController::instance->unlimitedMode ? nv::GameController::instance->currentLine - lineBefore : 0;
    state.counters["pickup_balls"] = (nv::ShootSc::instance ? nv::ShootSc::instance->ballshootCount : 0) - ballsBefore;
    state.counters["level_ended"] = scene.ended();
    state.counters["escaped"] = escaped;
}

void BM_PlayFrame_FullestLevel(benchmark::State& state) {
    RealGameScene scene(nv::bench::levelWithBalls(nv::bench::kFullestLevel, nv::bench::kVolleyBalls));
    BotPlayer bot;
    playFrames(state, scene, bot, kLongRunVolleys);
}

void BM_PlayFrame_BallsHeldUp(benchmark::State& state) {
    RealGameScene scene(nv::bench::ballsHeldUp(nv::bench::kHeldBalls), {.bot = false});
    nv::bench::FixedAim finger(nv::bench::heldAim());
    playFrames(state, scene, finger, 1);
}

void BM_PlayFrame_AfterGrants(benchmark::State& state) {
    RealGameScene scene(nv::bench::levelWithBalls(nv::bench::kFullestLevel, nv::bench::kVolleyBalls), {.bot = false});
    // A player with one more-balls power-up in stock; the ad's balls need none.
    scene.world().prefs().setInt(nv::key::moreBallsStock, 1);
    GrantingPlayer player(kGrantAim);
    playFrames(state, scene, player, kGrantVolleys);
}

void BM_PlayFrame_EndlessRows(benchmark::State& state) {
    RealGameScene scene("", {.endless = true});
    BotPlayer bot;
    playFrames(state, scene, bot, kEndlessVolleys);
}

void BM_PlayFrame_FastSlide(benchmark::State& state) {
    RealGameScene scene(nv::bench::rowsStandingHigh(nv::bench::kVolleyBalls), {.bot = false});
    nv::bench::FixedAim finger(kGrantAim);
    playFrames(state, scene, finger, 2);
}

void playAfterPowerUp(benchmark::State& state, const char* stockKey, nv::Node* (*button)()) {
    RealGameScene scene(nv::bench::levelWithBalls(nv::bench::kFullestLevel, nv::bench::kVolleyBalls), {.bot = false});
    scene.world().prefs().setInt(stockKey, 1);
    PressingPlayer player(kGrantAim, button);
    playFrames(state, scene, player, kGrantVolleys);
}

void BM_PlayFrame_AfterClearRow(benchmark::State& state) {
    playAfterPowerUp(state, nv::key::alttanSilStock, clearRowButton);
}

void BM_PlayFrame_AfterExplodingBricks(benchmark::State& state) {
    playAfterPowerUp(state, nv::key::patlayanTopStock, explodingBricksButton);
}

}  // namespace

BENCHMARK(BM_PlayFrame_FullestLevel)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PlayFrame_BallsHeldUp)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PlayFrame_AfterGrants)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PlayFrame_EndlessRows)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PlayFrame_FastSlide)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PlayFrame_AfterClearRow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PlayFrame_AfterExplodingBricks)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
