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
    // The label the field itself shows its text in, wherever the scene puts it.
    healthText = field ? field->getComponentInChildren<Text>(true) : nullptr;
    showPicture();
}

void desginButton::update() {
    Selectable::update();
    Node* field = inputfield.get();
    auto* in = field ? field->getComponent<InputField>() : nullptr;
    if (!in && !healthText) return;
    // The field's own text has no caret; a bare label shows one while editing.
    std::string s = in ? in->text() : healthText->text();
    if (!in && !s.empty() && s.back() == '|') s.pop_back();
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
    // Back from 0 goes round to the last entry, so one step forward undoes it and the picture always
    // shows what the cell writes.
    realindex += delta;
    currentIndex = (realindex % kPaletteSize + kPaletteSize) % kPaletteSize;
    if (currentIndex >= 7 && currentIndex <= 9) {
        health = currentIndex - 7;
        if (Node* f = inputfield.get())
            if (auto* in = f->getComponent<InputField>()) in->setText(std::to_string(health));
    }
    showPicture();
}

void desginButton::setCell(int paletteIndex, int cellHealth) {
    realindex = paletteIndex;
    currentIndex = (paletteIndex % kPaletteSize + kPaletteSize) % kPaletteSize;
    health = cellHealth;
    if (Node* f = inputfield.get()) {
        // A loaded grid shows fields only where a tile is, so the level reads at a glance.
        f->setActive(currentIndex != 0);
        if (auto* in = f->getComponent<InputField>()) in->setText(std::to_string(cellHealth));
    }
    showPicture();
}

void desginButton::showPicture() {
    if (!thissprite || sprites.empty()) return;
    const size_t i = static_cast<size_t>(currentIndex) % sprites.size();
    thissprite->sprite = sprites[i];
    if (i < colors.size()) thissprite->color = colors[i];
}

}  // namespace nv
