#pragma once
// How a careful player spends coins on power-ups: rarely, only when the level is at stake,
// never below the price of a continue while the run may still want one, and never on a
// power-up whose button shows it refused. It clears the bottom row when a brick is one slide
// from the line and its row holds more than the volley can surely break; it arms the bouncing
// volley (or, dearer, more balls) when few bricks are left and they are near the line; it takes
// back a volley that plainly went wrong (the balls mostly home, the brick about to be lost
// untouched) when that costs less than a continue. It keeps the exploding bricks for no one:
// they land on bricks it does not choose.
#include <array>
#include <optional>

#include "field/power_up_kind.hpp"
#include "game/bot_run.hpp"
#include "game/field_glance.hpp"

namespace nv {

/// The coins and what the power-up bar shows of each power-up.
struct Wallet {
    int coins = 0;
    int reserve = 0;  ///< coins kept for a continue the run may still want
    std::array<int, kPowerUpKinds> stock{};
    std::array<int, kPowerUpKinds> price{};
    std::array<bool, kPowerUpKinds> offered{};  ///< the button is shown and not refused

    /// Paid from the stock, or from coins that leave the reserve whole.
    bool affords(PowerUp kind) const;
    /// Offered by its button and affordable.
    bool canUse(PowerUp kind) const;
};

class CarefulSpending {
public:
    static constexpr double kFewBricksLeft = 0.25;  // of the level's bricks: the end is in sight
    static constexpr double kHomeShare = 0.75;      // of a volley's balls back on the floor: its course is plain

    /// The power-up to use before the coming volley of a level that began with `bricksAtStart` bricks; none when
    /// nothing is worth the coins.
    static std::optional<PowerUp> beforeVolley(const FieldGlance& field, int bricksAtStart, const Wallet& wallet);
    /// True when the volley in flight plainly went wrong and a take-back is cheap: every ball has left, most are
    /// back on the floor, and the bricks the volley had to clear from the line (`lastChanceHealthAtLaunch` of
    /// health then) have not lost a point.
    static bool takeBack(long lastChanceHealthAtLaunch, const FieldGlance& field, int launched, int landed,
                         const Wallet& wallet);
};

}  // namespace nv
