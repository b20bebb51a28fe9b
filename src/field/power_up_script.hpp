#pragma once
// The power-up bar shown between volleys: the two clear-the-bottom-row
// buttons, exploding bricks, the bouncing ball and more balls. It fixes the
// coin prices, shows each button's stock or price, spins a ring on the
// bouncing-ball and more-balls buttons while they are armed for the coming
// volley, throws ten little balls from the more-balls button to the main
// ball, and plays the exploding-brick swap. The presses go up through each
// button's signals; the swap asks the level to break the replaced brick
// through the bar's. Its routines run on the bar's node, which stays on while
// the buttons' panel is hidden in flight.
#include <array>
#include <vector>

#include "engine/core/node_ref.hpp"
#include "engine/core/readied_copies.hpp"
#include "engine/core/scene_instance.hpp"
#include "engine/core/signal.hpp"
#include "field/power_up_kind.hpp"

namespace nv {

class Text;
class PowerUpButton;

struct PowerUpBarSignals {
    /// The swap has shown the exploding brick: the listener breaks the brick it replaces for good.
    Signal<Node*> replacedBrickBroken;
};

class powerUpScript : public SceneInstance<powerUpScript> {
public:
    static constexpr int kLittleBalls = 10;
    static constexpr float kLittleBallInterval = 0.1f;  // real seconds; each ball flies and vanishes in one interval
    static constexpr float kLittleBallJump = 3.0f;
    static constexpr float kRingScale = 0.7f;
    static constexpr float kRingGrowSeconds = 0.15f;
    static constexpr float kRingQuarterTurnSeconds = 2.5f;  // 36 degrees a second, counter-clockwise
    static constexpr float kFireSeconds = 1.0f;

    std::array<NodeRef, 2> alttanSil;  ///< both show the same count and price
    NodeRef patlayanTop;
    NodeRef sekenTop;
    NodeRef moreBalls;
    NodeRef fakeBallForMoreBalls;  ///< template of a little ball (an interface picture)
    NodeRef fireBall;              ///< template of the swap's fire (a world effect)
    int alttansilPrice = 0;
    int rewindPrice = 0;
    int patlayantopPrice = 0;
    int moreBallsPrice = 0;
    int sekenTopPrice = 0;
    bool isSekenTopAktif = false;
    bool isMoreBallsAktif = false;
    std::array<Text*, 2> alttansilPriceText{};
    Text* patlayanTopPriceText = nullptr;
    Text* moreBallsPriceText = nullptr;
    Text* sekenTopPriceText = nullptr;
    PowerUpBarSignals signals;  ///< not copied: a copy's listeners are its own

    powerUpScript() = default;
    powerUpScript(const powerUpScript& o);

    void awake() override;
    void start() override;

    /// Shows on every button the stock owned, or the price when there is none.
    void controllCounts();
    /// Fixes the five prices and writes four of them into the labels (the take-back has none here).
    void setPrices();
    /// The price of `kind` in coins.
    int price(PowerUp kind) const;
    /// The price the bar fixes for `kind`.
    static int defaultPrice(PowerUp kind);
    /// More balls armed: the ring spins on its button and ten little balls fly to `mainBall`.
    void glowMoreBalls(Node* mainBall);
    /// Builds the little balls ahead, hidden under the more-balls button, so that arming it in play builds none.
    void prepareLittleBalls();
    /// Readies the fire of `count` swapped bricks under `holder` (an active node), so that a conversion in
    /// play builds none.
    void readyFires(Node& holder, size_t count);
    void closeglowMoreBalls();
    /// The bouncing ball armed: the ring spins on its button.
    void glowSekenTop();
    void closeglowSekenTop();
    void closeGlows();
    /// Shows `patlayanKutu` (made switched off) in place of `normalKutu` with a burst of fire, then asks for
    /// `normalKutu` to be broken. A hidden brick's stand-in stays hidden.
    void patlayanKutuAnimasyon(Node* patlayanKutu, Node* normalKutu);

    /// The bar's buttons, the two clear-the-bottom-row ones first.
    std::vector<PowerUpButton*> buttons() const;
    PowerUpButton* button(const NodeRef& node) const;

private:
    static void glow(Node* ring);
    static void closeGlow(Node* ring);
    Node* ringOf(const NodeRef& button) const;
    Routine throwLittleBalls(NodeRef mainBall);
    /// The `i`th little ball, shown at the button; built only when prepareLittleBalls could not.
    Node* littleBall(size_t i);

    std::vector<NodeRef> littleBalls_;
    ReadiedCopies fires_;
    Routine swap(NodeRef patlayanKutu, NodeRef normalKutu, bool shown);
};

}  // namespace nv
