#pragma once
// The wheel of fortune: eight prize sectors, a spin paid with stars that
// always comes to rest on the drawn landing angle, and one extra spin per
// visit paid by a rewarded video.
#include <array>

#include "economy/cooldown_watch.hpp"
#include "engine/core/node_ref.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/scene_instance.hpp"

namespace nv {

class Button;
class Text;

class carkScript : public SceneInstance<carkScript> {
public:
    static constexpr float kSpinSeconds = 10;
    static constexpr float kFullTurns = 5040;  // 14 turns, so every spin reads as a real spin

    float randomValue = 0;
    bool spinAllowed = true;
    float finalAngle = 0;
    NodeRef wheel;
    /// Child k is the prize drawn on sector k.
    NodeRef odullerinParenti;
    Button* spinButton = nullptr;
    Button* oneMoreChanceButton = nullptr;
    Button* closeButton = nullptr;
    int starCoinCount = 2;
    int carkHakSaati = 24;
    NodeRef CarkScreen;
    /// Shows the stars the player holds and what a spin costs.
    Text* starText = nullptr;
    /// Shows how long until the daily spin is back; hidden while it is ready.
    Text* cooldownText = nullptr;

    carkScript() = default;
    carkScript(const carkScript& o) = default;

    void onEnable() override;
    void update() override;

    /// A spin for stars; refused while one runs or while the stars are short of the cost. Starts the cooldown.
    void spintheWheel();
    /// Asks for the video that pays one more spin.
    void spintheWheel_Ad();
    /// The video's payment: one spin that costs no stars and starts no cooldown.
    void payOneMoreChance();
    /// A spin whose landing angle is drawn from the table.
    void startSpin();
    /// A spin that comes to rest at `landing` degrees, whatever angle the wheel starts at.
    void spinTo(float landing);
    /// Redraws the stars text and the spin button's state.
    void controllStarCount();
    /// A fresh visit: the spin button ready, the extra-spin offer hidden.
    void controllButtons();
    /// True while the daily spin's cooldown runs.
    bool coolingDown() const { return coolingDown_; }
    /// The wheel's resting angle, 0 to 360.
    float angle() const;

private:
    enum class State { Ready, Spinning, Offer, Done };
    Routine spin(float landing);
    void oduluVer(int sector);
    void appearAdButton();
    void refreshSpinButton();
    Cooldown cooldown() const { return {key_suffix(), carkHakSaati * 3600LL}; }
    static const char* key_suffix();

    State state_ = State::Ready;
    bool coolingDown_ = false;
    CooldownWatch watch_{Cooldown{}};
};

}  // namespace nv
