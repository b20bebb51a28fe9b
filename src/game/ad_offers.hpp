#pragma once
// The game's offers that a rewarded video or coins pay for: the continue,
// 50 more balls, coins in a level. It asks the ads manager for the video and
// tells it who pays each kind; the payment itself comes when the video closes.
namespace nv {

class GameController;
class Node;

class AdOffers {
public:
    explicit AdOffers(GameController& game) : game_(game) {}

    /// Registers the kinds the game pays and what the ads manager may ask of play.
    void registerPayers() const;
    void forgetPayers() const;

    void buyContinue() const;
    void continueForVideo() const;
    void ballsForVideo(Node* offerButton) const;
    void coinsForVideo(int count) const;
    void setInteractableButton(Node* button) const;

private:
    GameController& game_;
};

}  // namespace nv
