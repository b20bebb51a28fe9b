/*
 * Draws one page of the level map on a fixed set of buttons that are relabelled for each page.
 * start calls setLevelScene, which sizes the scroll content, scrolls to the newest level's row,
 * picks the page and has setLevelButtons draw it. controllLevelList reads the scroll position and,
 * at either end, lets moveToPage change activePage and redraw. Progress is read from the stored
 * preferences on each draw; a press stores the chosen index there and then calls openInGame.
 */
#include "economy/level_manager.hpp"

#include <algorithm>
#include <string>

#include "engine/core/prefs.hpp"
#include "engine/core/rect_transform.hpp"
#include "engine/core/world.hpp"
#include "engine/gfx/button.hpp"
#include "engine/gfx/image.hpp"
#include "engine/gfx/scroll_view.hpp"
#include "engine/gfx/text.hpp"
#include "services/pref_keys.hpp"
#include "services/stored_progress.hpp"

namespace nv {

namespace {
constexpr int kBackground = 0, kNumber = 1, kLock = 2, kMarker = 3, kStars = 4, kGift = 5;

std::string starKey(int index) { return key::levelStars(index); }

// Accepts a null node or a missing child, so optional parts such as the gift mark need no check by
// the caller.
void show(Node* n, int child, bool shown) {
    if (Node* c = n ? n->child(child) : nullptr) c->setActive(shown);
}
}  // namespace

void LevelManager::awake() {
    Prefs& p = prefs();
    // The level before the first counts as won, so the first level shows its empty star slots.
    p.setInt(starKey(-1), 1);
    // An unusable count reads as absent, so it is replaced the same way.
    if (StoredProgress::unlockedLevels(p) == 0) p.setInt(key::level, 1);
}

void LevelManager::onEnable() {
    if (maxLineText) maxLineText->setText(std::to_string(StoredProgress::count(prefs(), key::maxLineCount)));
}

void LevelManager::start() {
    setLevelScene();
    if (startUnlimitedModeButton) {
        Handle<LevelManager> self(this);
        startUnlimitedModeButton->onClick.add([self] {
            LevelManager* lm = self.get();
            if (!lm) return;
            // Map levels count from 0, so -1 cannot be mistaken for one of them.
            lm->setActiveLevel(-1);
            if (lm->openInGame) lm->openInGame();
        });
    }
}

void LevelManager::fitScrollRange() {
    if (rowHeight <= 0 || !scroll) return;
    Node* content = scroll->content.get();
    Node* view = scroll->viewport.get() ? scroll->viewport.get() : scroll->node();
    if (!content || !view) return;
    auto* c = RectTransform::of(content);
    // The scroll range is content height minus view height, here rowHeight / 0.068. With rowHeight
    // 68 that is 1000, and one step of 0.068 moves exactly 68, one row.
    c->setSize({c->rect().w, RectTransform::of(view)->rect().h + rowHeight / LevelPaging::kRowStep});
}

void LevelManager::setLevelScene() {
    // Comes before the scroll position is set, since that position is a share of the range sized
    // here.
    fitScrollRange();
    const int level = StoredProgress::unlockedLevels(prefs());
    donguSayisi = level;
    setNormalizedPosition();
    activePage = currentLevelsPage = LevelPaging::pageOf(level);
    setLevelButtons();
    // Near the end of a page the position already lies at the edge. With 91 levels, row 18 gives 1
    // - 0.068 * 15 = -0.02, so the map turns to page 2 at once.
    if (level > 50) controllLevelList();
}

void LevelManager::setNormalizedPosition() {
    levelPosition = LevelPaging::rowOf(StoredProgress::unlockedLevels(prefs()));
    if (scroll) scroll->setNormalizedPosition(LevelPaging::positionOfRow(levelPosition));
}

Color LevelManager::bandOf(int index, Color fallback) const {
    // An empty list must return here, or the modulo below would divide by zero. With three
    // colours, index 17 is in row 3 and takes colour 0 again.
    if (bandColors.empty() || index < 0) return fallback;
    return bandColors[static_cast<size_t>(index / LevelPaging::kColumns) % bandColors.size()];
}

Node* LevelManager::glowOf(int button) const {
    // Button 37 is row 7, place 2. The button must be from 0 to 99, as the row is not
    // range-checked.
    Node* row = satirlar[static_cast<size_t>(button / LevelPaging::kColumns)].get();
    return row ? row->child(button % LevelPaging::kColumns) : nullptr;
}

void LevelManager::setLevelButtons() {
    const int level = StoredProgress::unlockedLevels(prefs());
    const int first = LevelPaging::firstIndexOf(activePage);
    const size_t all = LevelPaging::kButtons;
    int index = first;
    size_t b = 0;
    for (const NodeRef& rowRef : satirlar) {
        Node* row = rowRef.get();
        for (int place = 0; place < LevelPaging::kColumns; ++place, ++index, ++b) {
            // Fills the list on the first draw. A missing row or button still adds a null entry,
            // so a position in the list keeps matching its place on the map.
            if (levels.size() < all) {
                Node* cell = row ? row->child(place + LevelPaging::kColumns) : nullptr;
                levels.push_back(cell ? cell->getComponent<Button>() : nullptr);
            }
            Button* button = b < levels.size() ? levels[b] : nullptr;
            if (!button) continue;
            Node* n = button->node();
            if (Node* number = n->child(kNumber))
                if (auto* t = number->getComponent<Text>()) t->setText(std::to_string(index + 1));
            if (Node* marker = n->child(kMarker))
                if (auto* img = marker->getComponent<Image>()) img->color = bandOf(index, img->color);
            if (index <= level) {
                // Buttons are reused across pages; without this a press would also run the
                // listener of the level drawn here before.
                button->onClick.removeAllListeners();
                Handle<LevelManager> self(this);
                button->onClick.add([self, index] {
                    LevelManager* lm = self.get();
                    if (!lm) return;
                    lm->setActiveLevel(index);
                    if (lm->openInGame) lm->openInGame();
                });
            }
        }
    }
    // With 85 levels unlocked, page 2 starts at index 70 and has 15 unlocked buttons. The loop
    // below also strips the listener from index 85, which the loop above had given one.
    const int unlocked = LevelPaging::unlockedOn(activePage, level);
    donguSayisi = unlocked;
    for (int i = 0; i < static_cast<int>(levels.size()); ++i) {
        Button* button = levels[static_cast<size_t>(i)];
        Node* n = button ? button->node() : nullptr;
        if (!n) continue;
        if (Node* glow = glowOf(i)) glow->setActive(false);
        Node* background = n->child(kBackground);
        Image* bg = background ? background->getComponent<Image>() : nullptr;
        if (i < unlocked) {
            show(n, kMarker, true);
            drawStars(n->child(kStars), first + i);
            show(n, kLock, false);
            show(n, kNumber, true);
            show(n, kStars, true);
            if (bg) bg->color = Color::white();
            show(n, kGift, false);
            button->setInteractable(true);
        } else {
            show(n, kMarker, false);
            show(n, kStars, false);
            show(n, kNumber, false);
            show(n, kLock, true);
            button->onClick.removeAllListeners();
            button->setInteractable(false);   // a locked level takes no press; its lock says why
            if (bg) bg->color = lockedColor;  // a button unlocked on another page must not keep its lit look
            n->setActive(true);
        }
    }
    // The newest unlocked level glows when it is on this page.
    const int newest = level - 1 - first;
    // Both bounds matter: with 200 unlocked, page 1 gives 199 against 100 unlocked buttons, so
    // nothing glows there.
    if (newest >= 0 && newest < unlocked)
        if (Node* glow = glowOf(newest)) {
            glow->setActive(true);
            // Takes the band's colour but keeps each image's own alpha, so soft edges of the glow
            // survive.
            for (Image* img : glow->getComponentsInChildren<Image>(true))
                img->color = bandOf(level - 1, img->color).withAlpha(img->color.a);
        }
    // Runs last because it looks for locks that the loop above has switched on.
    if (marksGiftLevels) set10thLockAsGift();
}

// Two stars show all three slots plus children 3 and 4. For index 0 the level before is -1, whose
// entry awake fills.
void LevelManager::drawStars(Node* group, int index) {
    if (!group) return;
    for (int k = 0; k < 3; ++k) show(group, k, true);
    const int stars = StoredProgress::levelStars(prefs(), index);
    if (stars <= 0) {
        for (int k = 3; k < 6; ++k) show(group, k, false);
        // Empty slots only where the level before has stars: the newest unlocked level shows them.
        const bool reachable = StoredProgress::levelStars(prefs(), index - 1) != 0;
        for (int k = 0; k < 3; ++k) show(group, k, reachable);
        return;
    }
    // Stars drawn for another page's level on this button must not stay lit.
    for (int k = 0; k < 3; ++k) show(group, 3 + k, k < stars);
}

// Position 1 is the top and 0 the bottom. Page 1 has no way back and the last page no way forward.
void LevelManager::controllLevelList() {
    if (!scroll) return;
    const float v = scroll->normalizedPosition();
    if (activePage >= LevelPaging::kLastPage) {
        if (v >= 1) moveToPage(-1, up);
        return;
    }
    if (v <= 0)
        moveToPage(1, down);
    else if (activePage >= 2 && v >= 1)
        moveToPage(-1, up);
}

void LevelManager::moveToPage(int step, float position) {
    // Read before the jump and restored after the node is switched off and on, so a flick carries
    // over to the new page. Callers must have checked scroll.
    const float velocity = scroll->velocity();
    scroll->setNormalizedPosition(position);
    activePage += step;
    node()->setActive(false);
    node()->setActive(true);
    scroll->setVelocity(velocity);
    setLevelButtons();
}

void LevelManager::set10thLockAsGift() {
    const int tens = static_cast<int>(levels.size()) / 10;
    // Marks buttons 9, 19 and so on up to 89. Pages start 70 apart, a multiple of ten, so button 9
    // on page 2 is level 80.
    for (int m = 0; m <= tens - 2; ++m) {
        Button* b = levels[static_cast<size_t>(10 * m + 9)];
        Node* n = b ? b->node() : nullptr;
        if (!n) continue;
        Node* lock = n->child(kLock);
        if (lock && lock->activeInHierarchy()) show(n, kGift, true);
    }
}

void LevelManager::setActiveLevel(int index) { prefs().setInt(key::activeLevel, index); }

}  // namespace nv
