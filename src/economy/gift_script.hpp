#pragma once
// The mystery gift: nine closed boxes and three keys. A key opens the box the
// player picks; its prize is drawn as it opens and paid through the shop. With
// the keys used up and boxes left, three more keys are offered for a video.
#include <array>
#include <functional>
#include <vector>

#include "engine/core/node_ref.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/scene_instance.hpp"

namespace nv {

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

    GiftScript() = default;
    GiftScript(const GiftScript& o);

    /// Waits 4 seconds, lays out fresh boxes and shows the screen.
    void openGiftAuto();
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
};

}  // namespace nv
