#pragma once
// Whether a level change shows an interstitial: never with ads removed or in
// the first five unlocked levels, at every change from level 25, at every
// second change in between (the stored flag "reklamcikar" alternates); a
// rewarded ad watched since the last decision spares the next interstitial.
// It works on the game controller's `isRVWatched` and keeps no state itself.
namespace nv {

class GameController;

class InterstitialPacing {
public:
    explicit InterstitialPacing(GameController& game) : game_(game) {}

    /// After a level change in level mode (next level, restart). A failure is logged and ignored.
    void afterLevelChange() const;
    /// After an endless run restarts: always, unless ads are removed or a rewarded ad was just watched.
    void afterEndlessRestart() const;

private:
    /// Shows one unless a rewarded ad was watched since the last decision, which it then clears.
    void showUnlessRewarded() const;

    GameController& game_;
};

}  // namespace nv
