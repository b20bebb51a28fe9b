#pragma once
// The wheel of fortune: eight prize sectors, a spin paid with stars that
// always comes to rest on the drawn landing angle, and one extra spin per
// visit paid by a rewarded video. It lives beside its screen rather than on
// it, so a spin pays even when the screen is closed mid-turn and the wheel can
// open itself after a win.
#include <array>
#include <functional>
#include <vector>

#include "economy/cooldown_watch.hpp"
#include "engine/core/node_ref.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/scene_instance.hpp"
#include "services/remote_fetch_listener.hpp"

namespace nv {

class Button;
class Slider;
class Text;

class carkScript : public SceneInstance<carkScript>, public RemoteFetchListener {
public:
    static constexpr float kSpinSeconds = 10;
    static constexpr float kFullTurns = 5040;  // 14 turns, so every spin reads as a real spin
    static constexpr float kAutoOpenWait = 4;  // after a win, so the stars and the score are seen first
    static constexpr float kStarBarSeconds = 1;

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
    /// The game scene's stars towards the next spin: bars filled to stars / cost, texts "<stars>x".
    std::vector<Handle<Slider>> carkProgressBars;
    std::vector<Handle<Text>> carkStarTexts;
    /// Shows the wheel screen with the screen stack's pop-in; bound by the scene.
    std::function<void()> showScreen;
    /// Greys the win screen's next, home and retry buttons for the automatic opening's wait and gives them
    /// back; bound by the game scene.
    std::function<void(bool)> setEndButtonsInteractable;

    carkScript() = default;
    carkScript(const carkScript& o) = default;

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;
    /// The remote values were read: the stars and the buttons are drawn again.
    void onFetch() override;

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
    /// Redraws the stars text, the game scene's star bars and the spin button's state.
    void controllStarCount();
    /// After a win: opens the wheel by itself, 4 seconds on, when the stars pay for a spin the cooldown
    /// allows. True when it will open.
    bool opencarkAutoSc();
    /// Calls off an automatic opening still waiting (the next level started), the win screen's buttons given
    /// back.
    void cancelAutoOpen();
    /// A fresh visit: the spin button ready, the extra-spin offer hidden.
    void controllButtons();
    /// True while the daily spin's cooldown runs.
    bool coolingDown() const { return coolingDown_; }
    /// The wheel's resting angle, 0 to 360.
    float angle() const;

private:
    enum class State { Ready, Spinning, Offer, Done };
    Routine spin(float landing);
    Routine openCarkAuto();
    void refreshCooldown();
    void oduluVer(int sector);
    void appearAdButton();
    void refreshSpinButton();
    Cooldown cooldown() const { return {key_suffix(), carkHakSaati * 3600LL}; }
    static const char* key_suffix();

    State state_ = State::Ready;
    bool coolingDown_ = false;
    bool shown_ = false;
    RoutineId autoOpen_ = 0;
    CooldownWatch watch_{Cooldown{}};
};

}  // namespace nv
