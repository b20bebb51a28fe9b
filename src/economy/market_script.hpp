#pragma once
// The shop: the one place that grants coins and power-up stock. Every grant
// writes the store at once (so the stored balance runs ahead of the counter)
// and then flies copies of the item's icon into the coin counter, which
// counts up when the last copy sets off. It also owns the packs, the free
// coins, the coins for a video, the starting coins and the ball skins.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/math_types.hpp"
#include "engine/core/node_ref.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/scene_instance.hpp"
#include "engine/core/signal.hpp"

namespace nv {

class AudioSource;
class AudioClip;
class Text;
class BallMarketFunctions;

class marketScript : public SceneInstance<marketScript> {
public:
    static constexpr int kStartCoins = 200;
    static constexpr int kFreeCoins = 50;
    static constexpr int kVideoCoins = 50;
    static constexpr int kMaxCopies = 5;
    static constexpr float kBurstSeconds = 0.4f;
    static constexpr float kBurstWait = 0.5f;

    /// Icon templates of the grant animation: 0 coin, 1 clear-the-row, 2 exploding ball, 3 bouncing ball,
    /// 4 more balls.
    std::array<NodeRef, 5> items;
    std::vector<Handle<Text>> coinTexts;
    NodeRef rubyObject;  ///< the coin counter: where the copies fly to and live under
    NodeRef starterPackDiscount;
    NodeRef starterPack;
    AudioSource* As = nullptr;
    const AudioClip* goldSack = nullptr;
    Vec2 middleOfScreen{};

    // The ball skins.
    /// Skin entries by skin number: a card whose children are 0 the ball, 1 the locked mark, 2 the status label,
    /// 3 the lit frame.
    std::vector<NodeRef> ballsImage;
    int ballIndex = 0;
    int price = 0;
    NodeRef product;
    std::vector<int> closedBallList;  ///< locked skins of the page shown
    int rollCost = 100;
    BallMarketFunctions* ballMarketFunctions = nullptr;
    bool rollEnabled = false;
    /// Opens the coin offer through the screen stack; bound by the scene.
    std::function<void()> openCoinOffer;

    /// Emitted after a grant raised a power-up stock, so a power-up bar can redraw its counts.
    Signal<> stockGranted;
    /// Emitted when skin ownership or the current skin changed, so the ball market can redraw.
    Signal<> skinsChanged;

    marketScript() = default;
    marketScript(const marketScript& o);

    void awake() override;
    void start() override;
    void onDestroy() override;

    /// Every coin text shows the stored balance.
    void setCoinTexts();
    /// Coins from the middle of the screen (the rewarded-video payment).
    void getCoins(int count);
    void giveCoin(int count, Vec3 gelenPos);
    /// Raises `itemName` by `count` and flies its icon from the object (the coin icon for any key but the four
    /// power-up stocks).
    void giveItems(int count, const std::string& itemName, NodeRef gelenTransform);
    void sendItemAnimation(int count, int index, Vec3 gelenPos);
    void giveStarterPack(NodeRef chestTransform);
    void giveCasualPack(NodeRef chestTransform);
    void giveProfessionalPack(NodeRef chestTransform);
    void removeAds();
    /// Free coins; starts their 40-minute cooldown.
    void getCoinFree(int count);
    /// Asks for the video that pays `count` coins.
    void getCoinAd(int count);
    /// Asks for the video that pays the wheel's extra spin.
    void carkHakki();
    /// Shows the plain starter pack instead of the discounted one once it was granted.
    void closeDiscounted();
    void setBallIndex(int index) { ballIndex = index; }
    void setPrice(int count) { price = count; }
    void setProduct(NodeRef procutGA);
    /// Makes skin `ballIndex` the current skin when it is owned.
    void buyBall();
    /// The whole choice of an entry: its number, price 0, the entry, then buyBall.
    void chooseBall(int skin);
    /// A roll on the page shown: spends its cost and wins one of its locked skins.
    void startRoll();
    /// Redraws every entry from the store: owned, in use or locked.
    void drawBalls();
    /// The skin the roll's light is on, or -1.
    int litSkin() const { return lit_; }

    /// How many icon copies a grant of `count` flies.
    static int copiesFor(int count);

    /// Animations under way (tests and screenshots wait for them).
    int animationsRunning() const { return running_; }

private:
    Routine rollForBalls(int rollForCount);
    void grantSkin(int skin);
    Routine buyCoinAnimation(int count, NodeRef gonderilecelItem, Vec3 gelenPos);
    Routine sendItemToInventory(NodeRef gelenItem);
    void givePack(NodeRef chest, int coins, int stock);

    int running_ = 0;
    int lit_ = -1;
};

}  // namespace nv
