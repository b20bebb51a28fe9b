/*
 * Shows whether a power-up can be used and passes presses on, leaving the decision to its
 * listeners. They answer by writing a refusal into the PowerUpUse that each signal carries. update
 * asks every frame and dims or restores the art; press asks for the real use and shakes the button
 * when refused. The child parts are looked up once, by whichever of awake, showStock or setPrice
 * runs first.
 */
#include "field/power_up_button.hpp"

#include <string>

#include "engine/core/tween_manager.hpp"
#include "engine/core/world.hpp"
#include "engine/gfx/button.hpp"
#include "engine/gfx/renderable.hpp"
#include "engine/gfx/text.hpp"

namespace nv {

namespace {
const Color kDisabledTint{0.5f, 0.52f, 0.6f, 0.5f};
const Color kPressedTint{0.78f, 0.78f, 0.78f, 1.0f};
const Color kShortOfCoins = Color::hex(0xff3b5c);  // the price flashes in the danger red
constexpr int kShakeSwings = 8;
}  // namespace

// The click handler holds a Handle instead of a pointer, so a click that comes after the component
// is gone does nothing.
PowerUpButton* PowerUpButton::addTo(Node* button, PowerUp kind, int plus) {
    auto* b = button->addComponent<PowerUpButton>(kind, plus);
    if (auto* pressable = button->getComponent<Button>())
        pressable->onClick.add([self = Handle<PowerUpButton>(b)] {
            if (PowerUpButton* p = self.get()) p->press();
        });
    return b;
}

void PowerUpButton::awake() {
    if (!bound_) bindParts();
    home_ = node()->localPosition();
    // The look is this class's: the button's own tint would fight it.
    if (button_) button_->transition = Transition::None;
}

void PowerUpButton::bindParts() {
    bound_ = true;
    button_ = getComponent<Button>();
    priceHolder_ = node()->findInChildren("price");
    countLabel_ = node()->findInChildren("count");
    ring_ = node()->findInChildren("glowRing");
    priceText_ = priceHolder_ ? priceHolder_->getComponentInChildren<Text>(true) : nullptr;
    countText_ = countLabel_ ? countLabel_->getComponentInChildren<Text>(true) : nullptr;
    // Kept as the colour a flash returns to, so it must be read before any flash begins.
    if (priceText_) priceColor_ = priceText_->color;
    art_.clear();
    Node* ring = ring_.get();
    for (Renderable* r : node()->getComponentsInChildren<Renderable>(true)) {
        // The price stays bright: when coins are short it is the reason, and it flashes.
        bool kept = r == priceText_;
        // Climbs from each part towards the root to leave out all that sits under glowRing.
        // Without a ring the pointer is null and never matches, so only the price is kept out.
        for (Node* n = r->node(); n && !kept; n = n->parent()) kept = n == ring;
        if (!kept) art_.emplace_back(r);
    }
}

void PowerUpButton::update() {
    PowerUpUse question{.kind = kind, .plus = plus};
    signals.checkAsked.emit(question);
    refusal_ = question.refusal;
    // A node without a Button counts as interactable, so only a refusal dims it.
    const bool interactable = !button_ || button_->interactable();
    applyLook(refusal_ != PowerUpRefusal::None || !interactable, button_ && button_->isPressed());
}

void PowerUpButton::applyLook(bool dimmed, bool pressedDown) {
    // lookApplied_ lets the first call through whatever the flags hold; later calls touch the art
    // only on a change.
    if (lookApplied_ && dimmed == dimmed_ && pressedDown == pressedLook_) return;
    lookApplied_ = true;
    dimmed_ = dimmed;
    pressedLook_ = pressedDown;
    // Dimmed wins over pressed, so holding a refused button does not brighten it.
    const Color tint = dimmed ? kDisabledTint : pressedDown ? kPressedTint : Color::white();
    for (const Handle<Renderable>& h : art_)
        if (Renderable* r = h.get()) r->tint = tint;
}

void PowerUpButton::showStock(int count) {
    if (!bound_) bindParts();
    // Price and count are never shown together: a stock of 0 shows the price, 3 shows "x3".
    if (Node* p = priceHolder_.get()) p->setActive(count == 0);
    if (Node* c = countLabel_.get()) c->setActive(count != 0);
    if (countText_) countText_->setText("x" + std::to_string(count));
}

void PowerUpButton::setPrice(int price) {
    if (!bound_) bindParts();
    if (priceText_) priceText_->setText(std::to_string(price));
}

void PowerUpButton::press() {
    PowerUpUse use{.kind = kind, .plus = plus};
    signals.pressed.emit(use);
    lastPress_ = use.refusal;
    if (use.refusal != PowerUpRefusal::None) refuse(use.refusal);
}

void PowerUpButton::refuse(PowerUpRefusal why) {
    TweenManager& tw = tweens();
    // A shake on top of a shake would drift: the new one starts from the button's place at rest.
    if (tw.isTweening(node())) {
        tw.killAll(node());
        node()->setLocalPosition(home_);
    } else {
        // Nothing is moving the button, so its present place is its rest place, even if it was
        // moved after awake.
        home_ = node()->localPosition();
    }
    tw.punchPosition(node(), {kShakePixels, 0, 0}, kShakeSeconds, kShakeSwings, 1.0f).setRealtime(true);
    Node* holder = priceHolder_.get();
    // Only a shortage of coins flashes the price, and only while it is visible; with stock left
    // the count stands in its place.
    if (why != PowerUpRefusal::TooFewCoins || !priceText_ || !holder || !holder->activeInHierarchy()) return;
    Text* price = priceText_;
    // Ends a flash still running, so that two tweens do not write the same colour. The new one
    // heads for the stored priceColor_, not the current colour, which may still be partly red.
    tw.killAll(price->node());
    price->color = kShortOfCoins;
    tw.tweenColor(
          price->node(), [price] { return price->color; }, [price](Color c) { price->color = c; }, priceColor_,
          kFlashSeconds)
        .setEase(Ease::InQuad)
        .setRealtime(true);
}

}  // namespace nv
