#pragma once
// A small particle system: bursts and a steady rate, random lifetime, speed and
// size in ranges, a circle emission shape, gravity, and colour and size over
// the lifetime. Particles live in a pool sized once (maxParticles), so playing
// allocates nothing per frame. Simulated in game time in update().
#include <cstdint>
#include <vector>

#include "engine/gfx/gradient.hpp"
#include "engine/gfx/renderable.hpp"
#include "engine/gfx/sprite.hpp"

namespace nv {

/// A random value between min and max (both included).
struct MinMax {
    float min = 0, max = 0;
    MinMax() = default;
    MinMax(float v) : min(v), max(v) {}  // NOLINT: a constant is the common case
    MinMax(float lo, float hi) : min(lo), max(hi) {}
};

enum class SimulationSpace { Local, World };

class ParticleSystem : public BehaviourOf<ParticleSystem, Renderable> {
public:
    struct Burst {
        float time = 0;  ///< seconds after play
        int count = 0;
    };

    ParticleSystem() = default;
    ParticleSystem(const ParticleSystem& o);

    // Main.
    float duration = 1.0f;  ///< seconds of emission per cycle
    bool looping = false;
    bool playOnAwake = true;  ///< plays whenever the node is shown
    MinMax startLifetime{1.0f};
    MinMax startSpeed{5.0f};
    MinMax startSize{1.0f};
    Color startColor = Color::white();
    /// Gravity in simulation-space units per second squared is 9.81 times this, downwards.
    float gravityModifier = 0;
    int maxParticles = 200;
    SimulationSpace simulationSpace = SimulationSpace::Local;
    bool useUnscaledTime = false;
    // Emission.
    float rateOverTime = 0;  ///< particles per second while the cycle runs
    std::vector<Burst> bursts;
    // Shape: a circle; particles start inside it (or on its edge) and fly away from its centre.
    float shapeRadius = 0;
    bool emitFromEdge = false;
    // Over the lifetime.
    bool colorOverLifetimeEnabled = false;
    Gradient colorOverLifetime;
    float sizeAtEnd = 1.0f;  ///< size multiplier reached at the end of life (linear from 1)
    /// Null draws the "disc" sprite.
    const Sprite* sprite = nullptr;

    /// Starts a new cycle (bursts from time 0); particles already alive keep living.
    void play();
    /// Stops emitting; with `clear` the live particles vanish too.
    void stop(bool clear = false);
    void clear();
    /// Emits `count` particles now (within the pool's room).
    void emit(int count);
    /// True from play() until the cycle is over (never, when looping) and every particle has died, or stop().
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    /// True while any particle lives.
    bool isAlive() const { return count_ > 0; }
    int particleCount() const { return count_; }
    /// Advances the simulation by `dt` seconds (update() does this each frame).
    void simulate(float dt);
    /// The colour a particle has at this share (0..1) of its life, start colour included.
    Color colorAt(float lifeShare) const;

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;
    void emit(DrawContext& ctx) override;

private:
    struct Particle {
        Vec2 position, velocity;
        float age, lifetime, size;
    };
    float random01();
    void spawn();

    std::vector<Particle> pool_;
    int count_ = 0;
    bool playing_ = false;
    bool emitting_ = false;
    float cycleTime_ = 0;
    size_t nextBurst_ = 0;
    float rateCarry_ = 0;
    uint32_t rng_ = 0;
};

}  // namespace nv
