#pragma once
// A one-line text field: a press gives it focus, typed text goes in (digits
// only for number fields), backspace deletes, enter or a press elsewhere ends
// the edit. A caret blinks while it has focus.
#include <string>

#include "engine/gfx/selectable.hpp"
#include "engine/gfx/ui_event.hpp"

namespace nv {

class Text;

class InputField : public BehaviourOf<InputField, Selectable> {
public:
    enum class ContentType { Standard, IntegerNumber };

    InputField() = default;
    InputField(const InputField& o);

    ContentType contentType = ContentType::Standard;
    /// The most characters the field takes; 0 for no limit.
    int characterLimit = 0;
    /// The label showing the text; bound to the first Text under the field when not set.
    Handle<Text> textComponent;
    UiEvent<const std::string&> onValueChanged;
    UiEvent<const std::string&> onEndEdit;

    const std::string& text() const { return text_; }
    /// Sets the text (filtered like typing) and shows it.
    void setText(const std::string& s);
    bool isFocused() const { return focused_ == this; }
    /// Gives the field focus: typing goes here until enter or a press elsewhere.
    void activate();
    void deactivate();
    /// The field that has focus, or null.
    static InputField* focused() { return focused_; }

    void awake() override;
    void onDisable() override;
    void onDestroy() override;
    void update() override;

protected:
    void pointerUp(const Touch&, bool over) override;

private:
    std::string filtered(const std::string& s) const;
    void show();
    std::string text_;
    bool caretOn_ = false;
    double caretAt_ = 0;
    static InputField* focused_;
};

}  // namespace nv
