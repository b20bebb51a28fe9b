/*
 * Edits one line of text for whichever field holds the single static focus pointer. A release over
 * the field activates it, update then applies backspaces and typed text each frame, and deactivate
 * ends the edit and reports the result. Gaining and losing focus also switches the input's
 * wantsText flag, so the two must change together.
 */
#include "engine/gfx/input_field.hpp"

#include <cctype>

#include "engine/core/world.hpp"
#include "engine/gfx/text.hpp"

namespace nv {

InputField* InputField::focused_ = nullptr;

namespace {
constexpr double kCaretBlink = 0.5;  // seconds of real time the caret stays on, then off
}

// The label, listeners and focus are not copied here; awake binds the copy to a Text under its own
// node.
InputField::InputField(const InputField& o)
    : BehaviourOf(o), contentType(o.contentType), characterLimit(o.characterLimit), text_(o.text_) {}

void InputField::awake() {
    Selectable::awake();
    if (!textComponent.get()) textComponent = Handle<Text>(node()->getComponentInChildren<Text>(true));
    show();
}

void InputField::onDisable() {
    if (isFocused()) deactivate();
    Selectable::onDisable();
}

void InputField::onDestroy() {
    // The static pointer would dangle if it still named a destroyed field.
    if (focused_ == this) {
        focused_ = nullptr;
        if (node() && node()->world()) world().input.wantsText = false;
    }
}

std::string InputField::filtered(const std::string& s) const {
    std::string out;
    for (const char c : s) {
        if (contentType == ContentType::IntegerNumber) {
            // A minus sign only as the first character.
            const bool digit = std::isdigit(static_cast<unsigned char>(c)) != 0;
            // This looks at text_ as well as the output, so callers first set text_ to whatever
            // the new characters will follow.
            const bool sign = c == '-' && out.empty() && text_.empty();
            if (!digit && !sign) continue;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            continue;
        }
        out += c;
    }
    return out;
}

void InputField::setText(const std::string& s) {
    std::string t;
    // text_ is emptied while filtering, or replacing "12" with "-5" would lose the minus sign.
    const std::string old = std::exchange(text_, std::string{});
    t = filtered(s);
    if (characterLimit > 0 && static_cast<int>(t.size()) > characterLimit)
        t.resize(static_cast<size_t>(characterLimit));
    text_ = t;
    show();
    if (text_ != old) onValueChanged.invoke(text_);
}

void InputField::activate() {
    if (!interactable()) return;
    if (focused_ && focused_ != this) focused_->deactivate();
    focused_ = this;
    world().input.wantsText = true;
    caretOn_ = true;
    caretAt_ = world().time.unscaledTime;
    show();
}

void InputField::deactivate() {
    if (focused_ != this) return;
    // Focus is dropped before the label is redrawn and the listeners run, so no caret is left and
    // a listener may focus another field.
    focused_ = nullptr;
    if (node() && node()->world()) world().input.wantsText = false;
    caretOn_ = false;
    show();
    onEndEdit.invoke(text_);
}

void InputField::pointerUp(const Touch&, bool over) {
    if (over) activate();
}

void InputField::show() {
    if (Text* t = textComponent.get()) t->setText(isFocused() && caretOn_ ? text_ + "|" : text_);
}

void InputField::update() {
    Selectable::update();
    if (!isFocused()) return;
    Input& in = input();
    // A press anywhere else ends the edit.
    for (int i = 0; i < in.touchCount(); ++i) {
        const Touch t = in.getTouch(i);
        if (t.phase == TouchPhase::Began && !isTarget(t.position)) {
            deactivate();
            return;
        }
    }
    bool changed = false;
    std::string next = text_;
    for (int i = 0; i < in.backspaces() && !next.empty(); ++i) {
        // Remove one whole UTF-8 character.
        size_t cut = next.size() - 1;
        while (cut > 0 && (static_cast<unsigned char>(next[cut]) & 0xC0) == 0x80) --cut;
        next.resize(cut);
        changed = true;
    }
    if (!in.textTyped().empty()) {
        // Filtering has to see the text as it is after the backspaces, so a minus is accepted once
        // the field has been emptied in the same frame.
        const std::string saved = std::exchange(text_, next);
        std::string add = filtered(in.textTyped());
        text_ = saved;
        if (characterLimit > 0)
            while (!add.empty() && static_cast<int>(next.size() + add.size()) > characterLimit) add.pop_back();
        next += add;
        changed = changed || !add.empty();
    }
    if (changed) {
        text_ = next;
        onValueChanged.invoke(text_);
    }
    // Unscaled time keeps the caret blinking while game time is slowed or stopped.
    const double now = world().time.unscaledTime;
    if (now - caretAt_ >= kCaretBlink) {
        caretOn_ = !caretOn_;
        caretAt_ = now;
    }
    show();
    // Enter is handled last, so text typed in the same frame is part of what onEndEdit receives.
    if (in.enterPressed()) deactivate();
}

}  // namespace nv
