#include "economy/desgin_button.hpp"

#include <charconv>
#include <string>

#include "engine/core/log.hpp"
#include "engine/core/node.hpp"
#include "engine/gfx/image.hpp"
#include "engine/gfx/input_field.hpp"
#include "engine/gfx/text.hpp"

namespace nv {

desginButton::desginButton(const desginButton& o)
    : BehaviourOf(o), health(o.health), sprites(o.sprites), colors(o.colors), realindex(o.realindex),
      currentIndex(o.currentIndex) {}

void desginButton::awake() {
    Selectable::awake();
    Node* picture = node()->child(0);
    Node* field = node()->child(1);
    thissprite = picture ? picture->getComponent<Image>() : nullptr;
    inputfield = field;
    Node* label = field ? field->child(1) : nullptr;
    healthText = label ? label->getComponent<Text>() : nullptr;
    showPicture();
}

void desginButton::update() {
    Selectable::update();
    if (!healthText) return;
    // The field's label shows a caret while editing; only the digits count.
    std::string s = healthText->text();
    if (!s.empty() && s.back() == '|') s.pop_back();
    int v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec == std::errc{} && end == s.data() + s.size() && !s.empty()) health = v;
}

void desginButton::pointerUp(const Touch& t, bool over) {
    if (!over) return;
    if (t.button == 0) {
        increaseIndex();
        logInfo("increase");
    } else if (t.button == 1) {
        decreaseIndex();
        logInfo("decrease");
    }
}

void desginButton::increaseIndex() { step(1); }
void desginButton::decreaseIndex() { step(-1); }

void desginButton::step(int delta) {
    if (Node* f = inputfield.get()) f->setActive(true);
    realindex += delta;
    currentIndex = realindex % kPaletteSize;  // truncates toward zero: below 0 gives -1 to -13
    if (currentIndex >= 7 && currentIndex <= 9) {
        health = currentIndex - 7;
        if (Node* f = inputfield.get())
            if (auto* in = f->getComponent<InputField>()) in->setText(std::to_string(health));
    }
    showPicture();
}

void desginButton::setCell(int paletteIndex, int cellHealth) {
    realindex = paletteIndex;
    currentIndex = paletteIndex;
    health = cellHealth;
    if (Node* f = inputfield.get()) {
        f->setActive(true);
        if (auto* in = f->getComponent<InputField>()) in->setText(std::to_string(cellHealth));
    }
    showPicture();
}

void desginButton::showPicture() {
    if (!thissprite || sprites.empty() || currentIndex < 0) return;
    const size_t i = static_cast<size_t>(currentIndex) % sprites.size();
    thissprite->sprite = sprites[i];
    if (i < colors.size()) thissprite->color = colors[i];
}

}  // namespace nv
