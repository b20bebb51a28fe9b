#pragma once
// How much a bot's aim cares about a brick, the same for both bots: more the lower it stands, most when it
// is about to be lost, and a bonus for one the volley can break.
#include <algorithm>

#include "field/boxes_script.hpp"
#include "game/field_glance.hpp"

namespace nv::brick_weight {

constexpr double kBreakBonus = 3;    // points, times the weight, for a brick the volley can break
constexpr double kLowWeight = 4;     // a brick at the bottom line counts this much more than one at the top
constexpr double kDangerWeight = 8;  // a brick about to be lost comes first: endless runs last far longer

/// 0 for a cell at the top of the field, 1 at the line a brick is lost below, for a cell at height `h`.
inline float lowness(float h) {
    return std::clamp((boxesScript::kRevealHigh - h) / (boxesScript::kRevealHigh - boxesScript::kLossBelow), 0.0f,
                      1.0f);
}
/// A cell at height `h` is lost within two volleys unless its brick breaks.
inline bool inDanger(float h) { return h < FieldGlance::kDangerBelow; }
/// What a point off a brick is worth, from its lowness and whether it is in danger.
inline double weight(double lowness, bool danger) {
    return 1 + kLowWeight * lowness * lowness + (danger ? kDangerWeight : 0);
}

}  // namespace nv::brick_weight
