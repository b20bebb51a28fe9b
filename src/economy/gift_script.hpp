#pragma once
// The mystery gift: nine closed boxes and three keys. A key opens the box the
// player picks; its prize is drawn as it opens and paid through the shop. With
// the keys used up and boxes left, three more keys are offered for a video.
// A visit is won by a first win of a tenth level and kept in the store until
// its first box opens.
#include <array>
#include <functional>
#include <vector>

#include "engine/core/node_ref.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/scene_instance.hpp"

namespace nv {

class Prefs;
class Text;

class GiftScript : public SceneInstance<GiftScript> {
public:
    static constexpr int kKeys = 3;
    static constexpr int kBoxes = 9;
    static constexpr float kBoxStep = 275;
    static constexpr float kRowStep = 300;

    /// A box: child 0 its rays, 1 its base, 2 its lid; a button on the box itself.
    NodeRef giftBox;
    NodeRef buttonsParent;
    NodeRef OpenAgainButton;
    int keyCount = kKeys;
    int openedGiftCount = 0;
    Text* countText = nullptr;
    /// The prize templates by kind; a coin prize has its label as child 1.
    std::array<NodeRef, 8> possibleGifts;
    std::vector<NodeRef> earnedPrizes;
    std::vector<NodeRef> Gifts;
    /// Shows the gift screen through the scene's screen stack; bound by the scene.
    std::function<void()> showScreen;
    /// Greys the win screen's next button during the automatic opening's wait and gives it back; bound by the
    /// game scene.
    std::function<void(bool)> setNextButtonInteractable;

    GiftScript() = default;
    GiftScript(const GiftScript& o);

    void awake() override;
    void onDestroy() override;

    /// Gift visits won and not yet begun.
    static int pendingVisits(const Prefs& p);

    /// Waits 4 seconds (the win screen's next button greyed), lays out fresh boxes and shows the screen.
    void openGiftAuto();
    /// Calls off an automatic opening still waiting (a restart from the win screen), the next button given back.
    void cancelAutoOpen();
    /// Opens a won visit at once; false (and nothing shown) when none is waiting.
    bool openPendingGift();
    /// Lays out fresh boxes with three keys and shows the screen at once.
    void openGiftNow();
    /// Opens box `index` (0 top left to 8 bottom right) with a key.
    void opengift(int index);
    void showGiveThreeMoreChangeAd();
    /// The video's payment: three more keys.
    void giveThreeMoreChance();
    void resetGiftScreen();
    /// Openings under way.
    int openingsRunning() const { return running_; }

private:
    void createBoxes();
    void setKeyText();
    void show();
    Routine openGiftkAutoFunc();
    Routine open(int index);

    int running_ = 0;
    RoutineId autoOpen_ = 0;
};

}  // namespace nv
