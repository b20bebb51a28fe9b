/*
 * Puts the controller's state on screen by writing straight into its scene widgets, which are
 * checked for null so that an absent one just skips its update. Plain show methods finish within
 * the call, while the star, praise, label and warning effects span frames as tweens and routines.
 * Those routines are static and take the controller, because the view that started them may be
 * gone by their next frame. The controller's comboTextShowing flag links showPraise with
 * doAnimations, and its tempTut remembers the overlay to replace.
 */
#include "game/game_view.hpp"

#include <algorithm>
#include <string>

#include "engine/core/prefs.hpp"
#include "engine/core/tween_manager.hpp"
#include "engine/core/world.hpp"
#include "engine/gfx/button.hpp"
#include "engine/gfx/slider.hpp"
#include "engine/gfx/text.hpp"
#include "field/boxes_script.hpp"
#include "field/power_up_button.hpp"
#include "game/game_controller.hpp"
#include "screens/level_unavailable_panel.hpp"
#include "services/stored_progress.hpp"

namespace nv {

namespace {
constexpr float kTabletAspect = 1.34f;  // height / width at or above this takes the phone tutorial
constexpr float kWarningBelow = -4.0f;  // one slide before the loss line
}  // namespace

void GameView::showScore(int score) const {
    if (game_.pointTextUI) game_.pointTextUI->setText(std::to_string(score));
}

void GameView::showTakeBackStock(int stock, int price) const {
    if (!game_.geriAlButton) return;
    if (auto* b = game_.geriAlButton->node()->getComponent<PowerUpButton>()) {
        b->setPrice(price);
        b->showStock(stock);
    }
}

void GameView::showBestLine(int line) const {
    if (game_.maxLineText) game_.maxLineText->setText(std::to_string(line));
}

void GameView::showCurrentLine(int line) const {
    if (game_.currentLineText) game_.currentLineText->setText(std::to_string(line));
}

void GameView::showWinLevelLabel(int levelIndex) const {
    if (game_.levelText[1]) game_.levelText[1]->setText(game_.levelString + " " + std::to_string(levelIndex + 1));
}

Routine GameView::writeLevelText(GameController& game) {
    co_await endOfFrame();
    if (game.levelText[0])
        game.levelText[0]->setText(game.levelString + " " +
                                   std::to_string(StoredProgress::activeLevel(game.prefs()) + 1));
}

int GameView::showProgress(float progress, int stars) const {
    GameController& g = game_;
    if (Node* f = g.fill.get()) f->setActive(true);
    // The slider glides from its present value to the new one over 0.3 seconds. The lambdas copy
    // the slider pointer instead of using this view, which can be gone while the tween runs.
    if (Slider* s = g.progressSlider)
        g.tweens().tweenFloat(
            s->node(), [s] { return s->value(); }, [s](float v) { s->setValue(v); }, progress, 0.3f);
    // Exactly 0 is the reset: the fill is hidden at once, the three lit stars give way to the
    // unlit ones and the count restarts.
    if (progress == 0.0f) {
        if (Node* f = g.fill.get()) f->setActive(false);
        for (size_t k = 0; k < 3; ++k) {
            if (Node* s = g.acikstars[k].get()) s->setActive(false);
            if (Node* s = g.kapalistars[k].get()) s->setActive(true);
        }
        stars = 0;
    }
    static constexpr float kThreshold[3] = {GameController::kStar1, GameController::kStar2, GameController::kStar3};
    // Only a star that is not yet active is lit, so its animation plays once and a repeated call
    // with the same progress returns the stars passed in. A jump across two thresholds lights both
    // in one call and the later one sets the result: lighting indices 0 and 1 returns 2.
    for (size_t k = 0; k < 3; ++k) {
        Node* lit = g.acikstars[k].get();
        if (progress >= kThreshold[k] && lit && !lit->activeSelf()) {
            lit->setActive(true);
            if (Node* s = g.kapalistars[k].get()) s->setActive(false);
            g.startRoutine(starAnimation(g, lit));
            stars = static_cast<int>(k) + 1;
        }
    }
    return stars;
}

Routine GameView::starAnimation(GameController& game, NodeRef star) {
    if (!star) co_return;
    game.tweens().punchScale(star, {0.3f, 0.6f, 0}, 0.7f, 1, 1.0f);
    game.tweens().rotate(star, 360.0f, 0.6f).setRelative();
    co_await wait(1.0f);
}

void GameView::showPraise(int textCombo) const {
    if (game_.comboTextShowing) return;
    int index = -1;
    if (textCombo == 12) index = 0;
    if (textCombo == 15) index = 1;
    if (textCombo == 18) index = 2;
    // Other combos leave the index at -1. That test comes first, so the cast never turns -1 into a
    // huge array index.
    if (index < 0 || !game_.awesomeTexts[static_cast<size_t>(index)]) return;
    game_.startRoutine(doAnimations(game_, game_.awesomeTexts[static_cast<size_t>(index)]));
}

Routine GameView::doAnimations(GameController& game, NodeRef text) {
    Node* t = text.get();
    if (!t) co_return;
    // Put back also when a level reset stops the routine mid-way: a text left up would block every later praise.
    struct PutBack {
        Handle<GameController> owner;
        NodeRef text;
        Vec3 home;
        // Runs when the routine ends or its frame is destroyed. Tweens are killed before the
        // position is restored, or a running move could carry the text away from home again. Both
        // handles are looked up afresh because their objects may have been destroyed by then.
        ~PutBack() {
            if (GameController* gc = owner.get()) gc->comboTextShowing = false;
            if (Node* n = text.get()) {
                if (GameController* gc = owner.get()) gc->tweens().killAll(text);
                n->setActive(false);
                n->setPosition(home);
            }
        }
    } putBack{&game, text, t->position()};
    // The text starts 100 below home and rises to 200 above it while growing from 0.3 to full
    // size, both over the 1.1 seconds waited below.
    const Vec3 p = putBack.home;
    t->setActive(true);
    t->setPosition(p - Vec3{0, 100, 0});
    t->setLocalScale({0.3f, 0.3f, 0});
    game.tweens().scale(t, {1, 1, 1}, 1.1f);
    game.tweens().move(t, p + Vec3{0, 200, 0}, 1.1f);
    game.comboTextShowing = true;
    co_await waitRealtime(1.1f);
}

Routine GameView::controllWarningObject(GameController& game) {
    const auto second = wait(1.0f);
    for (;;) {
        co_await endOfFrame();
        boxesScript* bs = boxesScript::instance;
        // Dead references go first, so that front() below is a live brick. This prunes
        // boxesScript's own list, not a copy.
        if (bs) std::erase_if(bs->boxes, [](const NodeRef& r) { return !r; });
        if (bs && !bs->boxes.empty())
            if (Node* w = game.warning.get()) w->setActive(boxesScript::cellHeight(bs->boxes.front()) < kWarningBelow);
        co_await second;
    }
}

void GameView::showAltPanel(bool powerUps) const {
    if (Node* p = game_.Powerups.get()) p->setActive(powerUps);
    // The in-flight panel is reached as the recall button's parent, so moving that button in the
    // scene changes what is switched here.
    if (game_.downButton && game_.downButton->node()->parent())
        game_.downButton->node()->parent()->setActive(!powerUps);
}

void GameView::showPanelsForStart() const {
    if (Node* p = game_.Powerups.get()) p->setActive(false);
    if (game_.downButton && game_.downButton->node()->parent()) game_.downButton->node()->parent()->setActive(false);
    showBallOffer(true);
}

void GameView::setVolleyButtons(bool interactable) const {
    if (game_.downButton) game_.downButton->setInteractable(interactable);
    if (game_.geriAlButton) game_.geriAlButton->setInteractable(interactable);
}

void GameView::showBallOffer(bool shown) const {
    if (Node* ad = game_.getBallsWithAd.get()) ad->setActive(shown);
}

void GameView::showTutorial() const {
    World& world = game_.world();
    // Gone before the new one wakes: one tutorial at a time claims its instance.
    if (Node* old = game_.tempTut.get()) world.destroyImmediate(old);
    const Screen& s = world.screen;
    // The width is raised to at least 1 to avoid dividing by zero. 1920 by 1080 gives 1.78 and the
    // phone overlay; 2048 by 1536 gives 1.33, just under the limit, and the tablet one.
    const bool phone = static_cast<float>(s.height) / static_cast<float>(std::max(1, s.width)) >= kTabletAspect;
    if (Node* tpl = (phone ? game_.tutorialPhone : game_.tutorialTablet).get()) {
        // The copy is switched on explicitly, since a template may be inactive, and tempTut keeps
        // it for the next call to destroy.
        Node* tut = world.instantiate(*tpl, game_.node());
        tut->name = "tempTut";
        tut->setActive(true);
        game_.tempTut = tut;
    }
}

void GameView::showLevelUnavailable(bool shown) const {
    LevelUnavailablePanel* panel = LevelUnavailablePanel::instance;
    if (!panel) return;
    if (shown)
        panel->show();
    else
        panel->hide();
}

}  // namespace nv
