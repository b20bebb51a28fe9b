#pragma once
// One power-up's button: shows its price or the stock owned, looks disabled
// while the power-up cannot be used, and when pressed then shakes (and flashes
// the price when coins are short) instead of doing nothing. It asks the level
// through its signals whether its power-up can be used and hands the press up.
// Its parts are found by name: "price" (a holder with the price label under
// it), "count" (the stock label) and "glowRing" (the ring of an armed power-up).
#include <string>
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/node_ref.hpp"
#include "engine/core/signal.hpp"
#include "field/power_up_kind.hpp"

namespace nv {

class Button;
class Renderable;
class Text;

struct PowerUpButtonSignals {
    /// Can the power-up be used now? The listener fills in the refusal.
    Signal<PowerUpUse&> checkAsked;
    /// The button was pressed: the listener uses the power-up, or fills in why not.
    Signal<PowerUpUse&> pressed;
};

class PowerUpButton : public BehaviourOf<PowerUpButton> {
public:
    static constexpr float kShakePixels = 16.0f;
    static constexpr float kShakeSeconds = 0.35f;
    static constexpr float kFlashSeconds = 0.6f;

    PowerUp kind = PowerUp::alttanSil;
    int plus = 0;                  ///< balls a more-balls button adds
    PowerUpButtonSignals signals;  ///< not copied: a copy's listeners are its own

    PowerUpButton() = default;
    explicit PowerUpButton(PowerUp k, int p = 0) : kind(k), plus(p) {}
    PowerUpButton(const PowerUpButton& o) : BehaviourOf(o), kind(o.kind), plus(o.plus) {}

    /// Adds the power-up `kind` to `button`, a node with a Button, and routes the button's presses to it at once, so
    /// the button has its listener before it first wakes (the bar's panel starts hidden).
    static PowerUpButton* addTo(Node* button, PowerUp kind, int plus = 0);

    void awake() override;
    void update() override;

    /// Shows "x" + `count` when some is owned, else the price.
    void showStock(int count);
    /// Writes `price` into the price label.
    void setPrice(int price);
    /// Presses the button as a finger does: uses the power-up or shows why it cannot.
    void press();
    /// Plays the answer to a refused press: a shake, and the price flashing when coins are short.
    void refuse(PowerUpRefusal why);

    /// Why the power-up cannot be used now, as last asked (`None` when it can).
    PowerUpRefusal refusal() const { return refusal_; }
    /// True while the button shows its disabled look.
    bool looksDisabled() const { return dimmed_; }
    /// The answer to the last press.
    PowerUpRefusal lastPress() const { return lastPress_; }
    Text* priceText() { return bound().priceText_; }
    Text* countText() { return bound().countText_; }
    Node* priceHolder() { return bound().priceHolder_.get(); }
    Node* countLabel() { return bound().countLabel_.get(); }
    Node* glowRing() { return bound().ring_.get(); }

private:
    // The bar labels its buttons before they first wake (its panel starts hidden), so binding comes first then.
    void bindParts();
    void applyLook(bool dimmed, bool pressedDown);
    PowerUpButton& bound() {
        if (!bound_) bindParts();
        return *this;
    }

    Button* button_ = nullptr;
    NodeRef priceHolder_, countLabel_, ring_;
    Text* priceText_ = nullptr;
    Text* countText_ = nullptr;
    Color priceColor_{};
    std::vector<Handle<Renderable>> art_;  // everything tinted by the disabled look but the ring and the price
    PowerUpRefusal refusal_ = PowerUpRefusal::NotNow;
    PowerUpRefusal lastPress_ = PowerUpRefusal::None;
    bool dimmed_ = false;
    bool pressedLook_ = false;
    bool lookApplied_ = false;
    bool bound_ = false;
    Vec3 home_{};
};

}  // namespace nv
