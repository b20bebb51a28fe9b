/*
 * Clears the lowest rows after a continue, one blast at a time, then hands play back to the
 * controller. ucSatirSil sets the pace and checks progress and the win around each blast made by
 * blastLowestRow. Both read the shared brick list and count on its lowest bricks coming first.
 */
#include "game/continue_rows.hpp"

#include "engine/core/log.hpp"
#include "engine/core/node.hpp"
#include "engine/core/world.hpp"
#include "field/box_script.hpp"
#include "field/boxes_script.hpp"
#include "game/game_controller.hpp"
#include "screens/win_lose_menu_script.hpp"

namespace nv {

// The front brick gives both the height and the line template. All checks come before the sound,
// so a blast that cannot be built is silent too.
void ContinueRows::blastLowestRow(GameController& game) {
    boxesScript* bs = boxesScript::instance;
    if (!bs || bs->boxes.empty()) return;
    Node* first = bs->boxes.front().get();
    auto* brick = first ? first->getComponent<boxScript>() : nullptr;
    Node* tpl = brick ? brick->explosiveTemplate.get() : nullptr;
    if (!tpl || !first->parent()) return;
    bs->blastSound();
    Node* line = game.world().instantiate(*tpl, first->parent(), Vec3{0, first->position().y, 0});
    line->setRotation(90.0f);
    line->setActive(true);
    game.newExplosiveAnimation(line);
    game.waitandSetActive(line, 2.0f);
}

Routine ContinueRows::ucSatirSil(GameController& game) {
    if (Node* w = game.warning.get()) w->setActive(false);
    if (boxesScript* bs = boxesScript::instance) {
        for (size_t i = 0; i < bs->boxes.size(); ++i) {
            Node* b = bs->boxes[i].get();
            if (!b) continue;
            // Ends the loop at the first brick high enough, which is right only while the list
            // runs from low to high.
            if (boxesScript::cellHeight(bs->boxes[i]) >= kRevealBelow) break;
            b->setActive(true);
            logInfo("boxlar açıldı {}", i);
        }
    }
    co_await wait(0.3f);
    for (int row = 0; row < kRows; ++row) {
        // Repeated for each row, so a menu opened during the last wait is closed before the next
        // blast.
        if (game.winloseScript) game.winloseScript->closeMenus();
        game.showAltPanel(true);
        // Read again on each pass, since the brick field may have gone during a wait.
        boxesScript* bs = boxesScript::instance;
        if (!bs || bs->boxes.empty()) {
            game.controllProgress();
            co_await wait(0.5f);
            break;
        }
        blastLowestRow(game);
        game.controllProgress();
        game.controllWin();
        // Longer than the 0.15 s that explosiveAnimation keeps colliders on, so the next pass
        // looks for the lowest brick after the strike.
        co_await wait(0.3f);
        if (row + 1 == kRows) {
            game.controllProgress();
            co_await wait(0.5f);
        }
    }
    // Reached after the last row and also when the bricks ran out early.
    game.resumeAfterContinue();
    co_await wait(1.0f);
    game.controllWin();
}

}  // namespace nv
