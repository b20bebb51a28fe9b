#pragma once
// The five power-ups' actions: whether each can be used now, paying for it,
// and what it does: clear the bottom row, turn bricks into exploding bricks,
// arm the bouncing ball, add balls for one volley, take the volley in flight
// back. A payment and what it buys reach the preference store in the same
// call, so the one write at the end of the frame stores both or neither. It
// works on the game controller's fields and keeps no state of its own; its
// routines run on the controller and end with it.
#include <string_view>

#include "engine/core/node_ref.hpp"
#include "engine/core/routine.hpp"
#include "field/power_up_kind.hpp"

namespace nv {

class GameController;
class Node;

class PowerUpActions {
public:
    /// The preference key of the stock owned of `kind`, the count its button shows.
    static std::string_view stockKey(PowerUp kind);
    /// What `kind` costs in coins: the bar's price, or the default one when no bar answers.
    static int priceOf(PowerUp kind);

    static constexpr float kLockSeconds = 0.5f;     // real time
    static constexpr float kSettleSeconds = 1.0f;   // a cleared row's bricks are gone by then
    static constexpr float kConvertSeconds = 0.3f;  // between two converted bricks
    static constexpr float kLineSeconds = 2.0f;     // the clearing line stays this long
    static constexpr int kBricksToConvert = 2;

    explicit PowerUpActions(GameController& game) : game_(game) {}

    /// Why `kind` (with `plus` balls for more balls) cannot be used now; `None` when it can.
    PowerUpRefusal check(PowerUp kind, int plus = 0) const;
    /// Uses `kind` (`plus` balls for more balls) when it can be used, paid from the stock first and coins
    /// second; else changes nothing and says why.
    PowerUpRefusal use(PowerUp kind, int plus = 0);

    /// Holds every power-up back for 0.5 s of real time; a stopped lock opens again.
    static Routine lock(GameController& game);
    /// The clearing line through the bottom row, then the progress and win checks.
    static Routine alttanSilnum(GameController& game);
    /// 1 s after a clear between volleys: the endless mode brings its next row when the field is empty, else
    /// hidden rows move into view. Nothing when a volley was launched meanwhile: its own end does that.
    static Routine boxlariKontrolEt(GameController& game);
    /// Converts up to two visible plain bricks into exploding bricks, 0.3 s apart.
    static Routine changeBoxes(GameController& game);

private:
    PowerUpRefusal condition(PowerUp kind, int plus) const;
    bool pay(PowerUp kind);
    void clearBottomRow() const;
    void explodeBricks() const;
    void armBouncingBall() const;
    void addBalls(int plus) const;
    void takeBack() const;
    /// Puts an exploding brick in `brick`'s place: direction 1 a line across, 3 both lines, else upwards.
    static void convert(GameController& game, Node* brick, int direction);

    GameController& game_;
};

}  // namespace nv
