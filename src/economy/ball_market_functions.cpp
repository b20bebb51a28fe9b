/*
 * Switches between the market's three pages and keeps the buttons, the roll cost and the list of
 * locked skins in step with the page shown. A page change goes through indexeKaydir, which moves
 * index first and then refreshes whatever depends on it. Results are handed to the shop through
 * MarketScript (rollCost and closedBallList), and its rollEnabled flag in turn blocks page changes
 * during a roll.
 */
#include "economy/ball_market_functions.hpp"

#include <string>

#include "economy/ball_skins.hpp"
#include "economy/market_script.hpp"
#include "engine/core/node.hpp"
#include "engine/core/prefs.hpp"
#include "engine/core/tween_manager.hpp"
#include "engine/gfx/button.hpp"
#include "engine/gfx/image.hpp"
#include "engine/gfx/text.hpp"
#include "services/pref_keys.hpp"

namespace nv {

namespace {
constexpr Color kShownDot = Color::hex(0x2ef2ff);
constexpr Color kOtherDot = Color::hex(0x3a4aa8);
}  // namespace

void BallMarketFunctions::start() {
    index = 0;
    isEnable = true;
    if (!MarketScript) MarketScript = marketScript::instance;
    // Passing the same page as both arguments shows it in place, without a slide.
    showPage(0, 0);
    refreshPageButtons();
    setRollCost();
    closedBallListesiAyarla();
}

void BallMarketFunctions::showPage(int page, int from) {
    Node* pages = Pages.get();
    if (!pages) return;
    for (int i = 0; i < pages->childCount(); ++i) pages->child(i)->setActive(i == page);
    // The new page starts one width away, on the side it comes from, and slides to 0: going from
    // page 0 to 1 it starts at 860, going back at -860. The old page is hidden at once.
    if (Node* p = pages->child(page); p && from != page) {
        p->setLocalPosition({from < page ? kPageWidth : -kPageWidth, 0, 0});
        tweens().localMoveX(p, 0, sayfaGecisSuresi);
    }
    // The costs are spelled out in this text, so a change to BallSkins::kRollCosts has to be made
    // here as well.
    if (pageText) pageText->setText("page " + std::to_string(page + 1) + " of 3: rolls cost 100, 250, 500");
    for (int i = 0; i < 3; ++i)
        if (Button* tab = categori_Buttons[static_cast<size_t>(i)]) {
            tab->node()->setLocalScale(i == page ? Vec3{1.35f, 1.35f, 1} : Vec3{1, 1, 1});
            if (auto* dot = tab->getComponent<Image>()) dot->color = i == page ? kShownDot : kOtherDot;
        }
}

void BallMarketFunctions::refreshPageButtons() {
    if (previousButton) previousButton->setInteractable(index > 0);
    if (nextButton) nextButton->setInteractable(index < 2);
}

void BallMarketFunctions::indexeKaydir(int gelenIndex) {
    if (gelenIndex < 0 || gelenIndex > 2 || (MarketScript && !MarketScript->rollEnabled)) return;
    startRoutine(setButtonsActive());
    const int from = index;
    // Must come before the refreshes below, which read index; from keeps the old page for the
    // slide direction.
    index = gelenIndex;
    showPage(index, from);
    refreshPageButtons();
    setRollCost();
    closedBallListesiAyarla();
}

void BallMarketFunctions::ileriKaydir() {
    if (index >= 2 || !isEnable) return;
    indexeKaydir(index + 1);
}

void BallMarketFunctions::geriKaydir() {
    if (index <= 0 || !isEnable) return;
    indexeKaydir(index - 1);
}

// Holds isEnable false for the length of the slide, 0.3 seconds by default, so that ileriKaydir
// and geriKaydir ignore presses meanwhile.
Routine BallMarketFunctions::setButtonsActive() {
    isEnable = false;
    co_await wait(sayfaGecisSuresi);
    isEnable = true;
}

void BallMarketFunctions::closedBallListesiAyarla() {
    std::vector<int> locked;
    if (Node* pages = Pages.get())
        if (Node* page = pages->child(index))
            for (const auto& row : page->children())
                for (const auto& entry : row->children()) {
                    // The entry's node name is the skin number, and a stored value of 0 marks that
                    // skin as not bought.
                    const int skin = std::atoi(entry->name.c_str());
                    if (prefs().getInt(key::buyBall(skin)) == 0) locked.push_back(skin);
                }
    // During a roll the button is left as it is, so refreshing the list cannot free it early. This
    // also has to run before the list is moved away below.
    if (RollButton && (!MarketScript || MarketScript->rollEnabled)) RollButton->setInteractable(!locked.empty());
    if (MarketScript) MarketScript->closedBallList = std::move(locked);
}

void BallMarketFunctions::setRollCost() {
    if (index < 0 || index > 2) return;
    const int cost = BallSkins::kRollCosts[static_cast<size_t>(index)];
    if (MarketScript) MarketScript->rollCost = cost;
    if (costText) costText->setText(std::to_string(cost) + " a roll");
}

void BallMarketFunctions::setControlsLocked(bool locked) {
    for (Button* tab : categori_Buttons)
        if (tab) tab->setInteractable(!locked);
    if (locked) {
        if (nextButton) nextButton->setInteractable(false);
        if (previousButton) previousButton->setInteractable(false);
        if (RollButton) RollButton->setInteractable(false);
    } else {
        // Unlocking works the states out again instead of enabling everything, so the first page
        // keeps its previous button off and a page with no locked skins keeps the roll button off.
        // With a shop attached, rollEnabled must be true again before this call, or the roll
        // button stays locked.
        refreshPageButtons();
        closedBallListesiAyarla();
    }
}

}  // namespace nv
