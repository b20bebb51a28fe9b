#pragma once
// What a glance at the field tells a player before spending coins: how many bricks are left of
// the level, which of them the danger warning is about, and how much health stands in view. Read
// from the bricks on screen, their numbers and the progress bar, walking the live list without
// asking the heap, so the bot may look every frame of a volley.
#include "field/boxes_script.hpp"

namespace nv {

struct FieldGlance {
    /// Field heights below the loss line are lost at the end of the coming volley unless broken: the danger
    /// warning shows.
    static constexpr float kLastChanceBelow = boxesScript::kLossBelow;
    /// Field heights below this (-3.822 and lower) are lost within two volleys: what the aim weighs as danger.
    static constexpr float kDangerBelow = -3.5f;

    int bricksLeft = 0;  ///< live bricks, hidden ones above the field included
    long healthInView = 0;
    int lastChanceBricks = 0;   ///< in the bottom row that the coming volley must clear
    long lastChanceHealth = 0;  ///< their numbers together
    int balls = 0;              ///< the balls of the coming volley, as the main ball's label shows

    /// The field of the running game scene as it is now; all zero when there is none.
    static FieldGlance now();
};

}  // namespace nv
