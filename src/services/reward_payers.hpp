#pragma once
// Who pays each reward kind, and what the ads manager may ask of the game in
// play. The owners of the actions (the game, the shop, the wheel, the gift)
// sit above the ads manager, so they register here, in whatever order the
// scenes wake, and forget themselves when they are destroyed.
#include <functional>
#include <string>

namespace nv {

class RewardPayers {
public:
    /// `pay` pays `kind` for as long as `owner` has not called forget().
    static void add(const std::string& kind, const void* owner, std::function<void()> pay);
    /// Coins granted by videos go through `grant` (the shop's grant with its animation); without one they are
    /// added to the stored balance.
    static void setCoinGrant(const void* owner, std::function<void(int)> grant);
    /// The game scene: whether a volley or the aim is under way, and the mark of a watched video.
    static void setGame(const void* owner, std::function<bool()> playBusy, std::function<void()> videoWatched);
    /// Drops everything `owner` registered.
    static void forget(const void* owner);

    /// Pays `kind`; false when nobody pays it now.
    static bool pay(const std::string& kind);
    /// False when no shop grants them; the caller then adds them itself.
    static bool grantCoins(int count);
    static bool gameOpen();
    static bool playBusy();
    static void markVideoWatched();
};

}  // namespace nv
