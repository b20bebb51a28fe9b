/*
 * Simulates particles in a reused pool and draws each as a tinted, scaled sprite. play() resets
 * the cycle, simulate() ages and moves the living before it emits new ones, and emit(DrawContext&)
 * only reads the result. The live particles are the first count_ entries of pool_; entries behind
 * them are leftovers waiting for reuse. Bursts are walked with one forward index, so they must be
 * in time order, which awake() sees to; a burst list changed later has to be kept sorted by its
 * owner.
 */
#include "engine/gfx/particle_system.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/world.hpp"
#include "engine/gfx/draw_list.hpp"
#include "engine/gfx/sprites.hpp"

namespace nv {

namespace {
constexpr float kGravity = 9.81f;
// Each system draws from its own stream so visual effects never consume the game's random numbers.
uint32_t nextSeed() {
    // Shared by all systems and advanced without a lock, so first draws from several threads would
    // race.
    static uint32_t seed = 0x9e3779b9u;
    seed = seed * 1664525u + 1013904223u;
    // The low bit is forced on because the xorshift in random01 would stay at 0 for ever from a
    // zero state.
    return seed | 1u;
}
}  // namespace

// Copies the settings only. Pool, cycle state and rng_ keep their defaults, so a copy starts empty
// and stopped and seeds its own random stream. A new setting must be added to this list by hand or
// copies lose it; sprite is copied as a pointer.
ParticleSystem::ParticleSystem(const ParticleSystem& o)
    : BehaviourOf<ParticleSystem, Renderable>(o), duration(o.duration), looping(o.looping), playOnAwake(o.playOnAwake),
      startLifetime(o.startLifetime), startSpeed(o.startSpeed), startSize(o.startSize), startColor(o.startColor),
      gravityModifier(o.gravityModifier), maxParticles(o.maxParticles), simulationSpace(o.simulationSpace),
      useUnscaledTime(o.useUnscaledTime), rateOverTime(o.rateOverTime), bursts(o.bursts), shapeRadius(o.shapeRadius),
      emitFromEdge(o.emitFromEdge), colorOverLifetimeEnabled(o.colorOverLifetimeEnabled),
      colorOverLifetime(o.colorOverLifetime), sizeAtEnd(o.sizeAtEnd), sprite(o.sprite) {}

float ParticleSystem::random01() {
    if (rng_ == 0) rng_ = nextSeed();
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // The top 24 bits fit a float exactly, so the result is at least 0 and stays below 1.
    return static_cast<float>(rng_ >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::awake() {
    pool_.reserve(static_cast<size_t>(std::max(0, maxParticles)));
    std::sort(bursts.begin(), bursts.end(), [](const Burst& a, const Burst& b) { return a.time < b.time; });
}

void ParticleSystem::onEnable() {
    if (playOnAwake) play();
}

void ParticleSystem::onDisable() { stop(true); }

void ParticleSystem::play() {
    // Covers a maxParticles raised after awake(), so that spawning need not reallocate during
    // play.
    if (pool_.capacity() < static_cast<size_t>(std::max(0, maxParticles)))
        pool_.reserve(static_cast<size_t>(maxParticles));
    playing_ = true;
    emitting_ = true;
    cycleTime_ = 0;
    nextBurst_ = 0;
    rateCarry_ = 0;
    // Bursts at time 0 leave at once, so a break effect shows in the frame it is played.
    while (nextBurst_ < bursts.size() && bursts[nextBurst_].time <= 0) emit(bursts[nextBurst_++].count);
}

void ParticleSystem::stop(bool clearParticles) {
    playing_ = false;
    emitting_ = false;
    if (clearParticles) clear();
}

void ParticleSystem::clear() {
    // Both go together: count_ must not exceed pool_.size(). Clearing the vector keeps its
    // capacity for the next play.
    count_ = 0;
    pool_.clear();
}

void ParticleSystem::spawn() {
    // A full pool drops the new particle silently and leaves the living ones alone.
    if (count_ >= maxParticles) return;
    const float ang = random01() * 2.0f * kPi;
    const Vec2 dir{std::cos(ang), std::sin(ang)};
    // The square root spreads particles evenly over the disc: half its area lies within 0.71 of
    // the radius, and sqrt(0.5) is 0.71. Without it they would crowd at the centre.
    const float r = emitFromEdge ? shapeRadius : shapeRadius * std::sqrt(random01());
    Particle p;
    p.position = dir * r;
    p.velocity = dir * lerp(startSpeed.min, startSpeed.max, random01());
    p.age = 0;
    // The floor keeps the division age / lifetime in the drawing code away from zero.
    p.lifetime = std::max(1e-3f, lerp(startLifetime.min, startLifetime.max, random01()));
    p.size = lerp(startSize.min, startSize.max, random01());
    // World particles take the node's transform once, at birth, and do not follow it afterwards;
    // local ones stay relative to the node.
    if (simulationSpace == SimulationSpace::World && node()) {
        const Affine m = node()->worldMatrix();
        p.position = m.apply(Vec3{p.position}).xy();
        p.velocity = m.applyVector(p.velocity);
    }
    if (static_cast<size_t>(count_) < pool_.size())
        pool_[static_cast<size_t>(count_)] = p;
    else
        pool_.push_back(p);  // within the capacity reserved in awake: no allocation
    ++count_;
}

void ParticleSystem::emit(int count) {
    for (int i = 0; i < count; ++i) spawn();
}

void ParticleSystem::simulate(float dt) {
    if (dt <= 0) return;
    // Age and move; dead particles are replaced by the last live one.
    const Vec2 g{0, -kGravity * gravityModifier};
    // The index stays put after a removal, because the particle moved into slot i has not been
    // aged yet. With 5 alive and slot 1 dead, slot 4 moves to 1, count_ becomes 4 and slot 1 is
    // visited again.
    for (int i = 0; i < count_;) {
        Particle& p = pool_[static_cast<size_t>(i)];
        p.age += dt;
        if (p.age >= p.lifetime) {
            p = pool_[static_cast<size_t>(count_ - 1)];
            --count_;
            continue;
        }
        p.velocity += g * dt;
        p.position += p.velocity * dt;
        ++i;
    }
    // Emission follows the ageing loop, so newcomers are first drawn at age 0 and at their
    // starting place.
    if (emitting_) {
        cycleTime_ += dt;
        while (nextBurst_ < bursts.size() && bursts[nextBurst_].time <= cycleTime_) emit(bursts[nextBurst_++].count);
        if (rateOverTime > 0) {
            // The fraction is carried over so low rates are not rounded away: at 50 per second and
            // dt = 1/60 a step adds 0.83, giving 0 particles in the first step and 1 in the
            // second, with 0.67 left.
            rateCarry_ += rateOverTime * dt;
            const int n = static_cast<int>(rateCarry_);
            rateCarry_ -= static_cast<float>(n);
            emit(n);
        }
        if (cycleTime_ >= duration) {
            if (looping) {
                // Keeps the overshoot so cycles do not drift: a 1 s cycle that reaches 1.01
                // restarts at 0.01, and bursts due by then fire in this same step.
                cycleTime_ -= duration;
                nextBurst_ = 0;
                while (nextBurst_ < bursts.size() && bursts[nextBurst_].time <= cycleTime_)
                    emit(bursts[nextBurst_++].count);
            } else {
                emitting_ = false;
            }
        }
    }
    // Playing outlasts emitting until the last particle has died.
    if (!emitting_ && count_ == 0) playing_ = false;
}

void ParticleSystem::update() { simulate(useUnscaledTime ? time().unscaledDeltaTime : time().deltaTime); }

Color ParticleSystem::colorAt(float share) const {
    Color c = startColor;
    if (colorOverLifetimeEnabled) {
        const Color g = colorOverLifetime.evaluate(share);
        c = {c.r * g.r, c.g * g.g, c.b * g.b, c.a * g.a};
    }
    return c;
}

void ParticleSystem::emit(DrawContext& ctx) {
    if (count_ == 0) return;
    const Sprite* s = sprite ? sprite : Sprites::shared().get("disc");
    const Color base = drawnColor();
    // A copy, so the changed transform does not reach whatever the caller draws next.
    DrawContext local = ctx;
    float sizeScale = 1.0f;
    if (simulationSpace == SimulationSpace::World && node()) {
        // Particles are in world space: undo the node's transform, keep its scale for their size.
        const Affine m = node()->worldMatrix();
        local.toOutput = ctx.toOutput * m.inverse();
        // The root of the determinant is the mean scale: a node scaled 2 by 8 gives sqrt(16) = 4,
        // and a mirrored node still gives a positive size.
        sizeScale = std::sqrt(std::fabs(m.a * m.d - m.b * m.c));
    }
    for (int i = 0; i < count_; ++i) {
        const Particle& p = pool_[static_cast<size_t>(i)];
        const float share = p.age / p.lifetime;
        const Color c = colorAt(share);
        const float size = p.size * lerp(1.0f, sizeAtEnd, share) * sizeScale;
        local.sprite(s, {p.position.x - size * 0.5f, p.position.y - size * 0.5f, size, size},
                     {c.r * base.r, c.g * base.g, c.b * base.b, c.a * base.a});
    }
}

}  // namespace nv
