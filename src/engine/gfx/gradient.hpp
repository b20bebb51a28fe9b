#pragma once
// A colour gradient over 0..1 with separate colour and alpha keys, evaluated
// like a standard gradient: linear blends between neighbouring keys, the first
// and last key held outside them.
#include <initializer_list>
#include <vector>

#include "engine/core/math_types.hpp"

namespace nv {

struct GradientColorKey {
    Color color;  ///< alpha ignored
    float time = 0;
};

struct GradientAlphaKey {
    float alpha = 1;
    float time = 0;
};

class Gradient {
public:
    /// Opaque white.
    Gradient() = default;
    Gradient(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas);
    /// From `a` at 0 to `b` at 1, alpha included.
    static Gradient between(Color a, Color b);

    /// Replaces the keys (sorted by time here).
    void setKeys(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas);
    /// Makes room for that many keys, so a later assign() of as many asks nothing of the heap.
    void reserve(size_t colorKeys, size_t alphaKeys) {
        colors_.reserve(colorKeys);
        alphas_.reserve(alphaKeys);
    }
    /// The same in the lists the gradient already has: setting as many keys or fewer asks nothing of the heap.
    void assign(std::initializer_list<GradientColorKey> colors, std::initializer_list<GradientAlphaKey> alphas);
    const std::vector<GradientColorKey>& colorKeys() const { return colors_; }
    const std::vector<GradientAlphaKey>& alphaKeys() const { return alphas_; }
    /// The colour at `t`.
    Color evaluate(float t) const;

private:
    std::vector<GradientColorKey> colors_;
    std::vector<GradientAlphaKey> alphas_;
};

}  // namespace nv
