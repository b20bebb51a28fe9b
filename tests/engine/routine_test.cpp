/*
 * Runs coroutines on behalf of a component in a test world and checks on which frame each kind of
 * wait resumes, how routines nest, what ends them and that their memory is given back. A test
 * starts a routine on a host component, steps the world a set number of frames and reads what the
 * routine wrote through a pointer. Those targets live in the test, so they must outlast any
 * routine that can still resume. The expected numbers rest on a new world standing at frame 0 and
 * on 60 frames making one second at normal speed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/block_pool.hpp"
#include "engine/core/world.hpp"
#include "test_world.hpp"

namespace nv {
namespace {

class Host : public BehaviourOf<Host> {};

// Routines write here through a pointer. A resumedAt still at 0 means the wait never ended, and
// the paused case relies on that.
struct Probe {
    int steps = 0;
    uint64_t resumedAt = 0;
    bool finished = false;
};

Routine waitOnce(World* w, Probe* p, float seconds, bool realtime) {
    p->steps = 1;
    // A realtime wait ignores timeScale. With the scale at 0 it still ends after 30 frames for 0.5
    // s, while the plain wait never ends.
    co_await (realtime ? waitRealtime(seconds) : wait(seconds));
    p->steps = 2;
    p->resumedAt = w->time.frameCount;
    p->finished = true;
}

struct WaitCase {
    const char* name;
    float timeScale;
    bool realtime;
    float seconds;
    uint64_t expectedFrame;  // 0: never within the run
};

class RoutineWaits : public ::testing::TestWithParam<WaitCase> {};

TEST_P(RoutineWaits, ResumeOnTheRightFrame) {
    const WaitCase c = GetParam();
    auto w = test::makeWorld();
    auto* host = w->createNode("host")->addComponent<Host>();
    w->time.timeScale = c.timeScale;
    Probe p;
    host->startRoutine(waitOnce(w.get(), &p, c.seconds, c.realtime));
    EXPECT_EQ(p.steps, 1) << "a routine runs at once up to its first wait";
    // The longest wait in the table ends at frame 60, so 200 frames are ample and an expected 0
    // cannot be a wait that was merely cut short.
    w->step(200);
    EXPECT_EQ(p.resumedAt, c.expectedFrame);
}

// At 60 frames per second a 0.5 s wait ends at frame 30; at 3.5x game speed
// 0.5 s of game time passes after 0.5/3.5*60 = 8.57 frames, so at frame 9.
INSTANTIATE_TEST_SUITE_P(Table, RoutineWaits,
                         ::testing::Values(WaitCase{"scale1", 1.0f, false, 0.5f, 30},
                                           WaitCase{"scale35", 3.5f, false, 0.5f, 9},
                                           WaitCase{"paused", 0.0f, false, 0.5f, 0},
                                           WaitCase{"realtimeWhilePaused", 0.0f, true, 0.5f, 30},
                                           WaitCase{"realtimeFast", 3.5f, true, 1.0f, 60},
                                           WaitCase{"zeroWaitsOneFrame", 1.0f, false, 0.0f, 1},
                                           WaitCase{"tenFixedSteps", 1.0f, false, 0.2f, 12}),
                         [](const auto& info) { return std::string(info.param.name); });

Routine frames(World* w, std::vector<uint64_t>* log) {
    co_await nextFrame();
    log->push_back(w->time.frameCount);
    co_await nextFrame();
    log->push_back(w->time.frameCount);
    // This resumes later within the same frame, so the frame number is logged a second time
    // unchanged.
    co_await endOfFrame();
    log->push_back(w->time.frameCount);
    const auto target = w->time.frameCount + 5;
    co_await until([w, target] { return w->time.frameCount >= target; });
    log->push_back(w->time.frameCount);
}

TEST(Routines, NextFrameEndOfFrameAndUntil) {
    auto w = test::makeWorld();
    auto* host = w->createNode("host")->addComponent<Host>();
    std::vector<uint64_t> log;
    host->startRoutine(frames(w.get(), &log));
    w->step(20);
    // Started at frame 0, the two nextFrame waits log 1 and 2, the end of frame 2 logs 2 again,
    // and the condition first holds at 2 + 5 = 7.
    EXPECT_EQ(log, (std::vector<uint64_t>{1, 2, 2, 7}));
}

Routine child(Probe* p) {
    co_await wait(0.1f);
    p->steps += 10;
}

// The second child is not started until the first has run to its end, so their waits add up and do
// not overlap.
Routine parent(Probe* p) {
    co_await child(p);
    co_await child(p);
    p->finished = true;
}

TEST(Routines, AwaitingARoutineRunsItToItsEnd) {
    auto w = test::makeWorld();
    auto* host = w->createNode("host")->addComponent<Host>();
    Probe p;
    host->startRoutine(parent(&p));
    // A wait of 0.1 s is 6 frames. After 7 frames the first child has added its 10 and the second
    // is still waiting; after 14 both are done and the parent has gone on to its last line.
    w->step(7);
    EXPECT_EQ(p.steps, 10);
    w->step(7);
    EXPECT_EQ(p.steps, 20);
    EXPECT_TRUE(p.finished);
}

// Locals of a routine must be destroyed when the routine is ended mid-wait.
struct Sentinel {
    int* alive;
    explicit Sentinel(int* a) : alive(a) { ++*alive; }
    ~Sentinel() { --*alive; }
};

Routine holdsSentinel(int* alive) {
    Sentinel s(alive);
    co_await wait(100.0f);
}

// The outer and the inner routine each hold a Sentinel, so the count falls from 2 to 0 only if
// ending the outer one also destroys the frame it is waiting on.
Routine nestedSentinel(int* alive) {
    Sentinel s(alive);
    co_await holdsSentinel(alive);
}

TEST(Routines, StopAllRoutinesSparesInvokeAfter) {
    auto w = test::makeWorld();
    auto* host = w->createNode("host")->addComponent<Host>();
    int alive = 0;
    bool invoked = false;
    host->startRoutine(nestedSentinel(&alive));
    host->invokeAfter(0.5f, [&] { invoked = true; });
    // No frame has been stepped yet. Both routines ran inside startRoutine as far as the inner
    // wait, so both sentinels already exist.
    EXPECT_EQ(alive, 2);
    host->stopAllRoutines();
    EXPECT_EQ(alive, 0);
    // The call is due after 0.5 s, which is 30 frames, so 31 steps are enough for it to come.
    w->step(31);
    EXPECT_TRUE(invoked);
}

struct EndCase {
    const char* name;
    bool destroy;  // else deactivate
};

class RoutineOwnerEnds : public ::testing::TestWithParam<EndCase> {};

TEST_P(RoutineOwnerEnds, NothingDanglesWhenTheOwnerGoesMidWait) {
    auto w = test::makeWorld();
    Node* n = w->createNode("host");
    auto* host = n->addComponent<Host>();
    int alive = 0;
    host->startRoutine(nestedSentinel(&alive));
    w->step(3);
    ASSERT_EQ(alive, 2);
    if (GetParam().destroy)
        w->destroy(n);
    else
        n->setActive(false);
    // destroy() is deferred, so frames must run before the counts are read.
    w->step(2);
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(w->routines().liveCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Table, RoutineOwnerEnds,
                         ::testing::Values(EndCase{"destroyed", true}, EndCase{"deactivated", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Routines, InvokeAfterIsCancelledWhenItsNodeDies) {
    auto w = test::makeWorld();
    Node* n = w->createNode("host");
    auto* host = n->addComponent<Host>();
    bool invoked = false;
    host->invokeAfter(0.2f, [&] { invoked = true; });
    w->destroy(n);
    // The call was due at 0.2 s, or frame 12. Running to frame 30 shows that it was dropped and
    // not just late.
    w->step(30);
    EXPECT_FALSE(invoked);
}

Routine stopsItself(Host* h, Probe* p) {
    p->steps = 1;
    // The stop is asked for from inside the running routine, so its frame has to stay valid until
    // control leaves it at the co_await below. It is never resumed from there, and steps stays at
    // 1.
    h->stopAllRoutines();
    co_await nextFrame();
    p->steps = 2;
}

TEST(Routines, ARoutineMayStopItsOwnOwnersRoutines) {
    auto w = test::makeWorld();
    auto* host = w->createNode("host")->addComponent<Host>();
    Probe p;
    host->startRoutine(stopsItself(host, &p));
    w->step(3);
    EXPECT_EQ(p.steps, 1);
    EXPECT_EQ(w->routines().liveCount(), 0u);
}

Routine reusesWait(Probe* p) {
    // The wait object holds a length and not an end time, so each co_await counts a fresh 0.5 s.
    // Three rounds of 30 frames end at frame 90.
    const auto half = wait(0.5f);
    for (int i = 0; i < 3; ++i) {
        co_await half;
        ++p->steps;
    }
}

TEST(Routines, AWaitObjectCanBeAwaitedManyTimes) {
    auto w = test::makeWorld();
    auto* host = w->createNode("host")->addComponent<Host>();
    Probe p;
    host->startRoutine(reusesWait(&p));
    w->step(90);
    EXPECT_EQ(p.steps, 3);
}

// One condition object, kept in the frame and awaited again each time it holds.
Routine reusesCondition(World* w, Probe* p) {
    auto everyTenth = until([w] { return w->time.frameCount % 10 == 0; });
    for (int i = 0; i < 3; ++i) {
        co_await everyTenth;
        p->resumedAt = w->time.frameCount;
        ++p->steps;
        // Moves off the frame on which the condition holds, so that one multiple of ten cannot be
        // counted twice.
        co_await nextFrame();
    }
}

TEST(Routines, AConditionObjectCanBeAwaitedManyTimes) {
    auto w = test::makeWorld();
    auto* host = w->createNode("host")->addComponent<Host>();
    Probe p;
    // Frame 0 is a multiple of ten too, so the routine starts from frame 1. It then resumes on 10,
    // 20 and 30, and the run stops at 36, before 40.
    w->step(1);
    host->startRoutine(reusesCondition(w.get(), &p));
    w->step(35);
    EXPECT_EQ(p.steps, 3);
    EXPECT_EQ(p.resumedAt, 30u);
}

TEST(Routines, EndedRoutinesGiveTheirFramesBackAndTheirRecordsAreReused) {
    auto w = test::makeWorld();
    auto* host = w->createNode("host")->addComponent<Host>();
    // Sized once and never grown, because the routines keep pointers to its elements and a
    // reallocation would leave them dangling.
    std::vector<Probe> probes(10);
    for (Probe& p : probes) host->startRoutine(waitOnce(w.get(), &p, 0.1f, false));
    w->step(10);
    for (const Probe& p : probes) EXPECT_TRUE(p.finished);
    // Once ended, only the records remain, kept for the next routines.
    const size_t inUse = BlockPool::stats().inUse;
    const size_t spare = w->routines().spareCount();
    EXPECT_GE(spare, probes.size());
    for (Probe& p : probes) host->startRoutine(waitOnce(w.get(), &p, 0.1f, false));
    // Each start takes one record from the spares. Ten routines therefore lower the spare count by
    // ten, and the only new blocks in the pool are their ten coroutine frames.
    EXPECT_EQ(w->routines().spareCount(), spare - probes.size());
    EXPECT_EQ(BlockPool::stats().inUse, inUse + probes.size()) << "one frame each, no new record";
    w->step(10);
    EXPECT_EQ(BlockPool::stats().inUse, inUse);
    EXPECT_EQ(w->routines().spareCount(), spare);
}

// Starts its routine from update() on a chosen frame, as game code does.
class StartsInUpdate : public BehaviourOf<StartsInUpdate> {
public:
    uint64_t startFrame = 5;
    std::vector<uint64_t>* log = nullptr;
    void update() override {
        // The test for equality makes the routine start once, on that frame. With >= a new one
        // would start on every later frame.
        if (world().time.frameCount == startFrame) startRoutine(run(&world(), log));
    }

private:
    static Routine run(World* w, std::vector<uint64_t>* log) {
        co_await nextFrame();
        log->push_back(w->time.frameCount);
        co_await wait(0.5f);
        log->push_back(w->time.frameCount);
    }
};

TEST(Routines, WaitsStartedDuringAFrameCountFromThatFrame) {
    auto w = test::makeWorld();
    std::vector<uint64_t> log;
    auto* host = w->createNode("host")->addComponent<StartsInUpdate>();
    host->log = &log;
    w->step(60);
    EXPECT_EQ(log, (std::vector<uint64_t>{6, 36}))
        << "next frame is the frame after, and 0.5 s is 30 frames after that";
}

TEST(Routines, InactiveNodeStartsNoRoutine) {
    auto w = test::makeWorld();
    Node* n = w->createNode("host");
    auto* host = n->addComponent<Host>();
    n->setActive(false);
    Probe p;
    // An id of 0 means that nothing was started. Calling waitOnce only makes the routine object
    // and its body waits for startRoutine to run it, so steps is still 0.
    EXPECT_EQ(host->startRoutine(waitOnce(w.get(), &p, 0.1f, false)), 0u);
    EXPECT_EQ(p.steps, 0);
}

}  // namespace
}  // namespace nv
