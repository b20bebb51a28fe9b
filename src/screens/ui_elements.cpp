/*
 * Opens and closes overlay screens and keeps `opened_`, the order in which they were opened.
 * setActiveElements and setActiveDirect both end in remember, which adds the screen;
 * DeActiveElements takes it out again. A screen can also be hidden by other means and keep its
 * entry, so topScreen tests what is really shown instead of trusting the list. update passes the
 * back key to back, which acts on that top screen.
 */
#include "screens/ui_elements.hpp"

#include <algorithm>

#include "engine/core/input.hpp"
#include "engine/core/log.hpp"
#include "engine/core/tween_manager.hpp"
#include "engine/core/world.hpp"
#include "engine/gfx/button.hpp"
#include "engine/gfx/renderable.hpp"
#include "engine/gfx/widget_tweens.hpp"
#include "screens/button_press.hpp"

namespace nv {

namespace {
struct NamedScreen {
    const char* name;
    NodeRef UIElements::*screen;
    bool background;
};
// Pointers to members let one constant table serve every instance; openScreen applies them to its
// own object. The flag says whether the shared background comes up with the screen.
constexpr NamedScreen kScreens[] = {
    {"Options", &UIElements::OptionsMenu, true},
    {"PauseMenu", &UIElements::PauseMenu, true},
    {"Guide", &UIElements::Guide, true},
    {"RubyMarket", &UIElements::RubyMarket, false},
    {"MoreBalls", &UIElements::BallMarket, false},
    {"CarkScreen", &UIElements::CarkScreen, false},
    {"GiftScreen", &UIElements::GiftScreen, false},
};
constexpr float kBadgeFade = 0.5f;
}  // namespace

void UIElements::update() {
    // While two scenes are loaded (a scene change), only the newer one answers the key.
    if (instance == this && input().backPressed()) back();
}

void UIElements::openScreen(const std::string& name) {
    if (name == "BlackBackground") {
        arkaPlanActive(BlackBackground.get());
        return;
    }
    for (const NamedScreen& s : kScreens) {
        if (name != s.name) continue;
        Node* screen = (this->*s.screen).get();
        if (!screen) {
            logWarning("screen '{}' is not in this scene", name);
            return;
        }
        setActiveElements(screen);
        if (s.background) arkaPlanActive(BlackBackground.get());
        return;
    }
}

void UIElements::setActiveElements(Node* element) {
    if (!element) return;
    // A tween left from an earlier opening would keep writing the scale that is reset here.
    tweens().killAll(element);
    element->setLocalScale({0, 0, 0});
    element->setActive(true);
    tweens().scale(element, {1, 1, 1}, kPopInSeconds).setEase(Ease::OutBack).setRealtime(true);
    remember(element);
}

void UIElements::setActiveDirect(Node* element) {
    if (!element) return;
    tweens().killAll(element);
    element->setLocalScale({1, 1, 0});
    element->setActive(true);
    remember(element);
}

void UIElements::arkaPlanActive(Node* arkaplan) {
    if (arkaplan) arkaplan->setActive(true);
}

void UIElements::DeActiveElements(Node* element) {
    if (element) element->setActive(false);
    std::erase(opened_, NodeRef(element));
    if (Node* bg = BlackBackground.get()) bg->setActive(false);
    // Reports what is left, not what was closed: with two screens showing, closing one still
    // passes true.
    if (screensShown) screensShown(topScreen() != nullptr);
}

void UIElements::restartLevelFuncs() {
    if (Node* r = RubyButton.get()) r->setActive(true);
    DeActiveElements(PauseMenu.get());
}

void UIElements::goMenuFuncs() {
    if (Node* r = RubyButton.get()) r->setActive(true);
    DeActiveElements(PauseMenu.get());
}

void UIElements::OpenGetCoinScreen() { setActiveElements(buyCoinMenu.get()); }

void UIElements::SpeedUpAnimation(NodeRef badge) {
    if (badge) startRoutine(anim(badge));
}

// Fades the badge's pictures in for 0.5 s and out for 0.5 s, then hides it, about one second in
// all. The badge is looked up again through its NodeRef after each wait, because the node may have
// been destroyed in the meantime.
Routine UIElements::anim(NodeRef badge) {
    Node* b = badge.get();
    if (!b) co_return;
    b->setActive(true);
    const auto halfSecond = waitRealtime(kBadgeFade);
    // The badge's pictures are found again after the wait rather than listed: a speed-up asks nothing of the
    // heap, and a badge keeps its children.
    for (const auto& c : b->children())
        if (auto* r = c->getComponent<Renderable>()) {
            r->color.a = 0;
            widget_tweens::fade(tweens(), r, 1, kBadgeFade);
        }
    co_await halfSecond;
    if (Node* again = badge.get())
        for (const auto& c : again->children())
            if (auto* r = c->getComponent<Renderable>()) widget_tweens::fade(tweens(), r, 0, kBadgeFade);
    co_await halfSecond;
    if (Node* again = badge.get()) again->setActive(false);
}

// Moves a screen that is already listed to the end, so it has one entry: opening A, B and A again
// leaves B, A.
void UIElements::remember(Node* screen) {
    const NodeRef ref(screen);
    std::erase(opened_, ref);
    opened_.push_back(ref);
    if (screensShown) screensShown(true);
}

Node* UIElements::topScreen() const {
    // Entries of destroyed or hidden screens are passed over, and so is a screen whose parent is
    // hidden.
    for (auto it = opened_.rbegin(); it != opened_.rend(); ++it)
        if (Node* n = it->get(); n && n->activeInHierarchy()) return n;
    return nullptr;
}

void UIElements::back() {
    Node* top = topScreen();
    if (!top) {
        pressIfReachable(backWhenNothingOpen.get());
        return;
    }
    // The first enabled button paired with the top screen takes the key, whether or not it can be
    // pressed now. Without one, the screen is closed directly below.
    for (auto& [screen, button] : backButtons)
        if (screen.get() == top)
            if (Button* b = button.get(); b && b->isActiveAndEnabled()) {
                // A close button held back (the wheel mid-spin) holds the key back too.
                if (b->interactable()) b->onClick.invoke();
                return;
            }
    DeActiveElements(top);
}

}  // namespace nv
