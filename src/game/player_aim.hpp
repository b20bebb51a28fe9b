#pragma once
// How a person picks a shot: sweep the finger, watch where the ghost ball lands and where the
// bounce mark points, judge that against the bricks on screen, and let go a little off the
// line meant. Sometimes the plain target (the brick closest to the bottom line) wins over the
// better shot. It sees only the view and the preview it asks for, never the physics beyond.
#include <functional>
#include <optional>

#include "engine/core/math_types.hpp"
#include "field/aiming.hpp"
#include "game/table_view.hpp"

namespace nv {

class Random;

class PlayerAim {
public:
    static constexpr float kMaxAimAngle = 84;  // inside the aim's clamp of 85 degrees
    static constexpr float kSweepStep = 1;     // degrees between the aims the finger tries
    static constexpr float kAimError = 1.5f;   // degrees either way the release may miss the aim meant
    static constexpr float kObviousShare = 0.25f;

    using Preview = std::function<std::optional<AimPreview>(Vec2 direction)>;

    struct Choice {
        Vec2 meant;            ///< the aim judged best
        Vec2 played;           ///< the aim released, error included
        bool obvious = false;  ///< the plain target was taken over the best shot
    };

    /// The shot to play (straight up, give or take the error, while no brick is in view); none without a
    /// preview. Draws twice from `rng` per call.
    static std::optional<Choice> choose(const TableView& view, const Preview& preview, Random& rng);
    /// What the shot along `direction` looks worth from the view and its preview.
    static double judge(const TableView& view, Vec2 direction, const std::optional<AimPreview>& seen);
};

}  // namespace nv
