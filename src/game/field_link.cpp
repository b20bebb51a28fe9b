/*
 * Connects the signals of the launcher, the brick field and the power-up buttons to the
 * controller's methods. A launch turns Aiming into VolleyInFlight, the balls' return turns that
 * into Settling, and the end of the volley opens Aiming again and settles the round through
 * checkEveryRound. Questions travel the same way: the sender passes a reference and the listener
 * writes the answer into it.
 */
#include "game/field_link.hpp"

#include <span>
#include <vector>

#include "field/boxes_script.hpp"
#include "field/power_up_button.hpp"
#include "field/power_up_script.hpp"
#include "field/shoot_sc.hpp"
#include "game/game_controller.hpp"
#include "game/game_view.hpp"
#include "game/power_up_actions.hpp"
#include "screens/in_game_script.hpp"

namespace nv {

namespace {

void volleyLaunched(GameController& g) {
    g.toplarEskihalineDonmeliMi = true;
    g.view().showBallOffer(false);
    // Bricks broken before the launch (a cleared row) are not the volley's: its take-back leaves them broken.
    if (boxesScript::instance) boxesScript::instance->destroyedBoxes.clear();
    // Only a launch from Aiming moves the state, so the signal can't bring back a level already
    // won or lost.
    if (g.levelState() == LevelState::Aiming) g.setLevelState(LevelState::VolleyInFlight);
}

void volleyHome(GameController& g) {
    // Both counters go back to 1, so the next brick that scores is worth 10 points again.
    g.combo = 1;
    g.textCombo = 1;
    if (g.levelState() == LevelState::VolleyInFlight) g.setLevelState(LevelState::Settling);
}

void volleyOver(GameController& g) {
    // A win by the volley's last brick, or a loss in the slide below, outlasts the round.
    if (!levelEnded(g.levelState())) g.setLevelState(LevelState::Aiming);
    // Copied before the call because checkEveryRound sets geriAlindi back to false at its end;
    // read afterwards, it would close the glows of a volley taken back as well.
    const bool takenBack = g.geriAlindi;
    g.checkEveryRound();
    // A volley taken back is played again with what was armed for it.
    if (!takenBack && powerUpScript::instance) powerUpScript::instance->closeGlows();
}

}  // namespace

void FieldLink::listenTo(ShootSc& launcher) const {
    GameController* g = &game_;  // the controller, not this short-lived link, is what the listeners keep
    LauncherSignals& s = launcher.signals;
    s.statusAsked.connect(g, [g](LevelStatus& answer) { answer = g->status(); });
    s.volleyLaunched.connect(g, [g] { volleyLaunched(*g); });
    s.ballLanded.connect(g, [g](ballScript* ball, Vec2 landing) { g->gatherLandedBall(ball, landing); });
    s.ballsRecalled.connect(g, [g](std::span<ballScript* const> balls, Vec2 landing, Vec2 launchPoint) {
        // The span's pointers are copied into a vector, which toplariCekStart turns into handles
        // before its routine starts.
        g->toplariCekStart({balls.begin(), balls.end()}, landing, false, launchPoint);
    });
    s.volleyHome.connect(g, [g] { volleyHome(*g); });
    s.volleyOver.connect(g, [g] { volleyOver(*g); });
    s.speedUpStepped.connect(g, [](int) {
        if (InGameScript::instance) InGameScript::instance->speedUpInGame();
    });
    s.panelAsked.connect(g, [g](bool powerUps) { g->showAltPanel(powerUps); });
    s.volleyButtonsAsked.connect(g, [g](bool on) { g->view().setVolleyButtons(on); });
}

void FieldLink::listenTo(boxesScript& field) const {
    GameController* g = &game_;
    BrickFieldSignals& s = field.signals;
    s.statusAsked.connect(g, [g](LevelStatus& answer) { answer = g->status(); });
    s.brickBroken.connect(g, [g](Node* brick) { g->destroyBox(brick); });
    s.explosionLineFired.connect(g, [g](Node* line) { g->newExplosiveAnimation(line); });
    s.fastSlideStarted.connect(g, [g] {
        g->mainBallGlowEffect(3);
        g->moreBallsGecici();
    });
    s.bottomReached.connect(g, [g] { g->gameOver(); });
}

}  // namespace nv

namespace nv {

void FieldLink::listenTo(powerUpScript& bar) const {
    GameController* g = &game_;
    bar.signals.replacedBrickBroken.connect(g, [g](Node* brick) { g->destroyAllBoxes(brick); });
    for (PowerUpButton* b : bar.buttons()) listenTo(*b);
}

void FieldLink::listenTo(PowerUpButton& button) const {
    GameController* g = &game_;
    // Both listeners write into q, so the button finds the refusal in the object it sent.
    button.signals.checkAsked.connect(g, [g](PowerUpUse& q) { q.refusal = g->powerUps().check(q.kind, q.plus); });
    button.signals.pressed.connect(g, [g](PowerUpUse& q) { q.refusal = g->powerUps().use(q.kind, q.plus); });
}

}  // namespace nv
