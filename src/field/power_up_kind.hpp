#pragma once
// The power-ups the buttons offer, and why one cannot be used now. The field
// names them; the game decides and pays.
#include <cstddef>

namespace nv {

enum class PowerUp {
    alttanSil,    ///< clear the bottom row
    patlayanTop,  ///< turn bricks into exploding bricks
    sekenTop,     ///< every ball of the next volley bounces off the floor once
    moreBalls,    ///< extra balls for the next volley
    geriAl,       ///< take the volley in flight back
};
/// How many kinds there are, for tables indexed by PowerUp.
inline constexpr size_t kPowerUpKinds = 5;

/// Why a power-up cannot be used now; `None` when it can.
enum class PowerUpRefusal {
    None,
    NotNow,            ///< not at this moment of the level (or no level answers)
    Locked,            ///< the short lock after a use
    TooFewCoins,       ///< no stock and fewer coins than the price
    NothingToClear,    ///< no visible brick at the bottom of the field
    NothingToConvert,  ///< no visible plain brick
    AlreadyArmed,      ///< already in force for the coming volley
};

/// A question or a press of a power-up button; the game fills in `refusal`.
struct PowerUpUse {
    PowerUp kind = PowerUp::alttanSil;
    int plus = 0;  ///< the balls a more-balls button adds
    PowerUpRefusal refusal = PowerUpRefusal::NotNow;
};

}  // namespace nv
