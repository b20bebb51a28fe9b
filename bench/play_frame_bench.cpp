// Frames of real play in the game scene, without drawing: the bot aims and
// releases volleys of 1000 balls, the launcher speeds the game up to 3.5 times
// as it does for a long volley, bricks break with their pop-ups, balls land on
// the floor and slide to the landing point, and the rows slide after each
// volley. Every frame from the bot's first aim on is measured, over nine
// volleys on the fullest level and three above the bricks (the level's start
// readies what play will need; play itself may not ask the heap), the
// frames between them (the rows' slide, the bot's aim) included. The frame a
// level ends in (it opens the win or lose screen) is not counted.
//
// Scenes: "FullestLevel" is the level file's fullest level (bricks, tiles,
// bombs) played with volleys of 1000 balls: as in most play, a few dozen balls
// fly at a time, and the frames are full of launches, landings and breaks.
// "AboveTheBricks" has the balls of volleys of 1500 get above a wall of bricks
// through a gap, so over a thousand fly at once at the height of its third
// volley (see real_game_scene.hpp).
// Time: the mean of every measured frame (one benchmark iteration plays them all). Counters:
//   full_volley_ms      mean frame time while 1000 or more balls fly at time scale 3.5
//   full_volley_frames  how many frames that was
//   peak_balls          the most balls in flight in one frame
//   peak_ms, peak_frames  mean frame time while at least 90 % of that many fly at time scale 3.5
//   worst_ms            the slowest frame
//   allocs_per_frame    heap allocations per measured frame
//   frames_allocating   share of measured frames that allocated at all
//   landings, bricks_broken, volleys, pickup_balls (balls the pickups added): the work the frames did
//   level_ended         1 when the level ended before the measured volleys did
//   escaped             the most balls found outside the walls in any measured frame
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "allocation_counter.hpp"
#include "real_game_scene.hpp"

namespace {

using nv::bench::RealGameScene;

constexpr float kFullSpeed = 3.5f;
// The fullest level is played on for long, so that its frames see every kind of tile at work (pickups
// taken, bombs going off, rows sliding); the field above the bricks has its thousand balls in its third.
constexpr int kLongRunVolleys = 9;
constexpr int kMeasuredVolleys = 3;
constexpr int kMaxFrames = 60 * 600;  // ten minutes of play: far more than two volleys take

void playFrames(benchmark::State& state, RealGameScene& scene, int measuredVolleys) {
    if (!scene.started()) {
        state.SkipWithError("the level refused its seed; the log says why");
        return;
    }
    nv::World& w = scene.world();
    const int firstVolley = scene.volleys();
    const int ballsBefore = nv::ShootSc::instance ? nv::ShootSc::instance->ballshootCount : 0;
    const int bricksBefore = scene.liveBricks();
    long frames = 0, allocating = 0, allocations = 0, fullFrames = 0;
    double seconds = 0, fullSeconds = 0;
    double worst = 0;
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
            const nv::AutoplayBot* bot = nv::AutoplayBot::instance;
            if (bot && scene.volleys() >= firstVolley + measuredVolleys && !bot->volleyInFlight()) break;
            const long a0 = gAllocations.load();
            const auto t0 = std::chrono::steady_clock::now();
            allocationTrace(true);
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
    state.counters["bricks_broken"] = bricksBefore - scene.liveBricks();
    state.counters["volleys"] = scene.volleys() - firstVolley;
    state.counters["pickup_balls"] = (nv::ShootSc::instance ? nv::ShootSc::instance->ballshootCount : 0) - ballsBefore;
    state.counters["level_ended"] = scene.ended();
    state.counters["escaped"] = escaped;
}

void BM_PlayFrame_FullestLevel(benchmark::State& state) {
    RealGameScene scene(nv::bench::levelWithBalls(nv::bench::kFullestLevel, nv::bench::kVolleyBalls));
    playFrames(state, scene, kLongRunVolleys);
}

void BM_PlayFrame_AboveTheBricks(benchmark::State& state) {
    RealGameScene scene(nv::bench::aboveTheBricks(nv::bench::kAboveTheBricksBalls));
    playFrames(state, scene, kMeasuredVolleys);
}

}  // namespace

BENCHMARK(BM_PlayFrame_FullestLevel)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PlayFrame_AboveTheBricks)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
