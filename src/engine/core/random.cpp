#include "engine/core/random.hpp"

namespace nv {

Random::Random() : engine_(std::random_device{}()) {}

int Random::range(int a, int b) {
    if (b <= a) return a;
    return std::uniform_int_distribution<int>(a, b - 1)(engine_);
}

float Random::range(float a, float b) {
    if (b <= a) return a;
    // Closed interval: draw on [a, b] through the next float above b.
    const float v = std::uniform_real_distribution<float>(a, std::nextafter(b, b + 1.0f))(engine_);
    return v > b ? b : v;
}

}  // namespace nv
