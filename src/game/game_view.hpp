#pragma once
// The interface of the level in play: the score, the level and line labels,
// the progress bar and its stars, the praise texts, the danger warning, the
// power-up bar and the in-flight panel with their buttons, the ball offer and
// the tutorial overlay. Its widgets are the game controller's scene fields and
// it keeps no state of its own, so the controller makes one whenever it needs
// it. Its routines run on the controller and end with it.
#include "engine/core/node_ref.hpp"
#include "engine/core/routine.hpp"

namespace nv {

class GameController;

class GameView {
public:
    explicit GameView(GameController& game) : game_(game) {}

    /// The score in play.
    void showScore(int score) const;
    /// The take-back button's stock, or its price when none is owned.
    void showTakeBackStock(int stock, int price) const;
    /// The endless mode's best line and current line.
    void showBestLine(int line) const;
    void showCurrentLine(int line) const;
    /// The win screen's label: the level word and `levelIndex` + 1.
    void showWinLevelLabel(int levelIndex) const;
    /// Moves the progress bar to `progress` and lights the stars it reaches; returns the stars now
    /// earned, starting from `stars`. A star once lit stays lit until the progress is back at 0.
    int showProgress(float progress, int stars) const;
    /// Shows the praise text of `textCombo` (12, 15 and 18 have one) unless one is up already.
    void showPraise(int textCombo) const;
    /// True shows the power-up bar, false the in-flight panel with the recall button.
    void showAltPanel(bool powerUps) const;
    /// A level starts: neither panel, and the ball offer shown.
    void showPanelsForStart() const;
    /// Whether the recall and take-back buttons take presses.
    void setVolleyButtons(bool interactable) const;
    /// The offer of more balls for an ad, shown before a volley's first launch.
    void showBallOffer(bool shown) const;
    /// The tutorial overlay of the first level, chosen by the screen's shape; replaces one left over.
    void showTutorial() const;
    /// The message of a level that could not be loaded, with its ways on, over the emptied field.
    void showLevelUnavailable(bool shown) const;

    /// Writes the level label at the end of the frame (after the scene's texts are set).
    static Routine writeLevelText(GameController& game);
    /// Once a second, shows the danger warning while the lowest brick's cell is below the line.
    static Routine controllWarningObject(GameController& game);

private:
    static Routine starAnimation(GameController& game, NodeRef star);
    static Routine doAnimations(GameController& game, NodeRef text);

    GameController& game_;
};

}  // namespace nv
