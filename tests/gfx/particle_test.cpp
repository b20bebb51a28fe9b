/*
 * Checks that gradients blend colour and alpha along separate key lists, and that a particle
 * system emits, ages and clears its particles as the world steps. Each particle test builds a
 * scene whose setup lambda configures the system and hands its pointer out to the test. The test
 * then advances the world, 60 steps to a second, and reads back the particle count or the playing
 * state.
 */
#include <gtest/gtest.h>

#include "engine/gfx/gradient.hpp"
#include "engine/gfx/particle_system.hpp"
#include "gfx_test_scene.hpp"

namespace nv {
namespace {

// Blending rounds, so channels are compared with a small tolerance; the label tells which case
// failed.
void expectColor(const Color& got, const Color& want, const char* where) {
    EXPECT_NEAR(got.r, want.r, 1e-5f) << where;
    EXPECT_NEAR(got.g, want.g, 1e-5f) << where;
    EXPECT_NEAR(got.b, want.b, 1e-5f) << where;
    EXPECT_NEAR(got.a, want.a, 1e-5f) << where;
}

TEST(Gradient, GivesKeyedColoursAtKeysAndBlendsBetween) {
    const Color cyan = Color::hex(0x00e5ff), pink = Color::hex(0xff2d95), gold = Color::hex(0xffc400);
    // The middle keys differ, so alpha must find its own segment. At t = 0.8 colour is (0.8 - 0.5)
    // / 0.5 = 0.6 of the way from pink to gold, while alpha is (0.8 - 0.6) / 0.4 = 0.5 of the way
    // from 1 to 0.
    const Gradient g({{cyan, 0.0f}, {pink, 0.5f}, {gold, 1.0f}}, {{1.0f, 0.0f}, {1.0f, 0.6f}, {0.0f, 1.0f}});
    struct Case {
        float t;
        Color want;
        const char* name;
    };
    const Case cases[] = {
        {0.0f, cyan.withAlpha(1), "first key"},
        {0.5f, pink.withAlpha(1), "middle key"},
        {1.0f, gold.withAlpha(0), "last key"},
        {0.25f, lerp(cyan, pink, 0.5f).withAlpha(1), "halfway between colour keys"},
        {0.8f, lerp(pink, gold, 0.6f).withAlpha(0.5f), "between both kinds of keys"},
        {-1.0f, cyan.withAlpha(1), "before the first key"},
        {2.0f, gold.withAlpha(0), "after the last key"},
    };
    for (const Case& c : cases) expectColor(g.evaluate(c.t), c.want, c.name);
}

TEST(Gradient, UnsortedKeysAndDefaults) {
    // The colour keys come in falling order, and without alpha keys the result stays opaque.
    const Gradient g({{Color::white(), 1.0f}, {Color::black(), 0.0f}}, {});
    expectColor(g.evaluate(0.5f), Color{0.5f, 0.5f, 0.5f, 1}, "sorted on construction");
    expectColor(Gradient().evaluate(0.3f), Color::white(), "default is opaque white");
}

TEST(ParticleSystem, BurstLivesItsLifetimeInPooledParticles) {
    ParticleSystem* ps = nullptr;
    test::GfxScene s([&](Scene& sc, World&) {
        Node* n = sc.createNode("Break");
        ps = n->addComponent<ParticleSystem>();
        ps->playOnAwake = false;
        ps->maxParticles = 30;
        ps->bursts = {{0.0f, 20}, {0.1f, 20}};
        ps->startLifetime = {0.5f, 0.5f};
        ps->startSpeed = {2.0f, 4.0f};
        ps->startSize = {0.1f, 0.3f};
        ps->shapeRadius = 0.2f;
        ps->gravityModifier = 1.0f;
        ps->colorOverLifetimeEnabled = true;
        ps->colorOverLifetime = Gradient({{Color::white(), 0}}, {{1, 0}, {0, 1}});
    });
    EXPECT_FALSE(ps->isPlaying());
    ps->play();
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 20);  // the time-0 burst leaves at once
    s.world.step(9);                     // 0.15 s: the second burst, capped by the pool
    // None of the first 20 has reached its 0.5 s lifetime yet, so only 10 of the next 20 find room
    // under maxParticles.
    EXPECT_EQ(ps->particleCount(), 30);
    EXPECT_NEAR(ps->colorAt(0.5f).a, 0.5f, 1e-5f);
    s.world.step(60);  // one more second: every particle has died, and the cycle is over
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
}

TEST(ParticleSystem, StopEndsEmissionAndPlayOnAwakeReplaysOnShow) {
    ParticleSystem* ps = nullptr;
    test::GfxScene s([&](Scene& sc, World&) {
        Node* n = sc.createNode("Sparks");
        ps = n->addComponent<ParticleSystem>();
        ps->looping = true;
        ps->rateOverTime = 60;
        ps->startLifetime = {2.0f};
    });
    s.world.step(30);
    EXPECT_TRUE(ps->isPlaying());
    // Half a second at 60 per second gives about 30; the check below leaves room for rounding.
    // With a 2 s lifetime none has died yet.
    const int alive = ps->particleCount();
    EXPECT_GT(alive, 20);
    ps->stop();
    EXPECT_FALSE(ps->isPlaying());
    s.world.step(10);
    EXPECT_LE(ps->particleCount(), alive);  // no new ones
    ps->node()->setActive(false);
    EXPECT_EQ(ps->particleCount(), 0);
    // Hiding dropped the live particles at once, without a step. Showing the node starts play
    // again even though stop() was called before.
    ps->node()->setActive(true);
    EXPECT_TRUE(ps->isPlaying());
}

TEST(ParticleSystem, RunsOnGameTime) {
    ParticleSystem* ps = nullptr;
    test::GfxScene s([&](Scene& sc, World&) {
        ps = sc.createNode("P")->addComponent<ParticleSystem>();
        ps->bursts = {{0.0f, 5}};
        ps->startLifetime = {0.2f};
    });
    // The time-0 burst still leaves while game time stands still, but its particles do not age: 60
    // steps would otherwise outlast their 0.2 s lifetime.
    s.world.time.timeScale = 0;
    s.world.step(60);
    EXPECT_EQ(ps->particleCount(), 5);
    s.world.time.timeScale = 1;
    // 20 steps are about 0.33 s of game time, more than the lifetime.
    s.world.step(20);
    EXPECT_EQ(ps->particleCount(), 0);
}

}  // namespace
}  // namespace nv
