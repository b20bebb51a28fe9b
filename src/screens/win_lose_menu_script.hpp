#pragma once
// The win and lose screens of the game scene: books a won level's result and
// fades the panels in, the win panel's stars flying in one after the other.
#include <array>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/node_ref.hpp"
#include "engine/core/scene_instance.hpp"
#include "sdk/review_sdk.hpp"

namespace nv {

class Button;
class Text;
class AudioSource;
class AudioClip;

class WinLoseMenuScript : public SceneInstance<WinLoseMenuScript> {
public:
    NodeRef winMenu;
    NodeRef loseMenu;
    NodeRef closeButton;
    Button* nextButton = nullptr;
    Button* homeButton = nullptr;
    Button* retryButton = nullptr;
    std::array<NodeRef, 3> stars;
    AudioSource* As = nullptr;
    const AudioClip* winSound = nullptr;
    const AudioClip* starSound = nullptr;
    const AudioClip* loseSound = nullptr;
    const AudioClip* glassSound = nullptr;
    Text* scoreText = nullptr;     ///< the win panel's score line
    bool reviewRequested = false;  ///< a review flow was asked for by the last win (tests, logs)
    bool booksProgress = true;     ///< false in a play-test: a win then changes nothing the player keeps
    bool giftEarned = false;       ///< the last win was a first win of a tenth level, which earns a mystery gift
    /// Called once the win panel's stars have flown in (the wheel then shows its stars); bound by the scene.
    std::function<void()> starsShown;
    /// Every tenth level's first win earns a mystery gift.
    static constexpr int kGiftEvery = 10;

    void onEnable() override;

    /// Opens the win screen and books the level's result (unless booksProgress is false).
    void win(int starcount);
    /// Opens the lose screen.
    void lose();
    /// Hides both panels; the game runs at normal speed again.
    void closeMenus();
    /// Makes every picture and text under the panel transparent; returns their former alphas (pictures first).
    std::vector<float> setAlphaZero(Node* gelenMenu);
    /// Hides the three stars of the win panel.
    void closeStars();
    /// Writes the level's score on the win panel.
    void showScore(int score);

private:
    Routine openMenu(NodeRef gelenMenu);
    Routine setActiveStars(int starcount);
    Routine RequestRewievs();
    void playOnce(const AudioClip* clip);
    const std::vector<float>& restAlphas(Node* panel, std::vector<float> seen);

    // A panel's alphas as first seen: a panel reopened while it was still fading in must not take its
    // half-faded alphas for its look.
    std::vector<std::pair<NodeRef, std::vector<float>>> restAlphas_;
};

}  // namespace nv
