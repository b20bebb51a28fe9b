#pragma once
#include <cmath>
#include <cstdint>
#include <random>

namespace nv {

/// Uniform random draws; unseeded in play, seeded by --seed and by tests.
class Random {
public:
    Random();
    explicit Random(uint64_t seed) { setSeed(seed); }
    void setSeed(uint64_t seed) { engine_.seed(seed); }
    /// An integer in [a, b); a when b <= a.
    int range(int a, int b);
    /// A real in [a, b] (either bound may come up).
    float range(float a, float b);
    /// A real in [0, 1].
    float value() { return range(0.0f, 1.0f); }

private:
    std::mt19937_64 engine_;
};

}  // namespace nv
