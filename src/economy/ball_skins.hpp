#pragma once
// The ball skins: three pages of nine, each a distinct colour or two-tone
// pattern that still reads at ball size. Skin 0 is the plain white ball every
// player owns.
#include <array>

#include "engine/core/math_types.hpp"

namespace nv {

struct BallSkin {
    enum class Pattern { Solid, Core, Ring };
    Color body;
    Color accent;  ///< the core or the ring; unused by a solid skin
    Pattern pattern = Pattern::Solid;

    /// The halo's colour: the body's, or the ring's when the body is dark.
    Color glow() const {
        const float light = 0.3f * body.r + 0.59f * body.g + 0.11f * body.b;
        return pattern == Pattern::Ring && light < 0.3f ? accent : body;
    }
};

struct BallSkins {
    static constexpr int kPages = 3;
    static constexpr int kPerPage = 9;
    static constexpr int kCount = kPages * kPerPage;
    static constexpr std::array<int, kPages> kRollCosts{100, 250, 500};

    static const std::array<BallSkin, kCount>& all();
    static const BallSkin& of(int skin);
    static int pageOf(int skin) { return skin / kPerPage; }
};

}  // namespace nv
