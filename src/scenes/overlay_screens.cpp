/*
 * Builds the pause and options screens, and the pieces they are made of: the dimming background,
 * the close button and the settings row. Each builder creates nodes under the canvas or panel it
 * is given, hooks up the buttons and, for a whole screen, hides it and records it in kit.stack so
 * that it can be shown later. Button handlers reach the stack and the options controller through
 * handles and do nothing once those are gone. kit.stack and kit.options themselves are
 * dereferenced during building, so both must be set beforehand.
 */
#include <string>

#include "engine/core/rect_transform.hpp"
#include "engine/gfx/button.hpp"
#include "engine/gfx/dim_background.hpp"
#include "engine/gfx/image.hpp"
#include "engine/gfx/text.hpp"
#include "scenes/palette.hpp"
#include "scenes/screen_builders.hpp"
#include "scenes/translations.hpp"
#include "scenes/ui_kit.hpp"
#include "screens/options_script.hpp"
#include "screens/ui_elements.hpp"

namespace nv {

namespace {

constexpr Color kDim{0.01f, 0.02f, 0.06f, 0.78f};
// Distance between the row's three columns. It equals the caption width, so neighbouring captions
// touch without overlapping, and the row is 3 * 230 = 690 wide, inside the 820 wide panels.
constexpr float kSettingsSpacing = 230;

void caption(Node* parent, const std::string& english, Vec2 pos) {
    ui::word(ui::rect(parent, "caption", {230, 40}, pos), english, 28, palette::kTextDim, FontStyle::Regular);
}

}  // namespace

// Sits 70 in from the panel's top and right edges, measured from its centre: an 820 x 760 panel
// puts it at (340, 310). It only gets its click sound here; the caller must still pass it to
// closesScreen to make it close anything.
Button* screenCloseButton(Node* panel, Vec2 size, const ScreenKit& kit) {
    Button* close = ui::iconButton(panel, "close", "close", 92, {size.x * 0.5f - 70, size.y * 0.5f - 70}, {0.5f, 0.5f});
    ui::clicks(close, kit.clicks);
    return close;
}

void closesScreen(Button* button, Node* screen, const ScreenKit& kit, std::function<void()> after) {
    Handle<UIElements> stack(kit.stack);
    const NodeRef target(screen);
    button->onClick.add([stack, target, after] {
        // The screen is deactivated before the callback runs, so the callback already sees it
        // closed. The callback is optional, and calling an empty std::function would throw, hence
        // the test.
        if (UIElements* s = stack.get()) s->DeActiveElements(target.get());
        if (after) after();
    });
    kit.stack->backButtons.emplace_back(screen, button);
}

Node* buildScreenBackground(const ScreenKit& kit) {
    Node* bg = createDimBackground(kit.canvas, kDim);
    bg->setActive(false);
    kit.stack->BlackBackground = bg;
    return bg;
}

// Lays out sound, vibration and rating at x = -230, 0 and 230, with y as the row's centre on the
// panel. The handlers only forward to the options controller, which is given the switch parts
// below so that it can show the current state.
void buildSettingsRow(Node* panel, const ScreenKit& kit, float y) {
    Node* row = ui::rect(panel, "settings", {3 * kSettingsSpacing, 160}, {0, y});
    Handle<OptionsScript> options(kit.options);

    const ui::Switch sound = ui::toggle(row, "sound", {-kSettingsSpacing, 20});
    caption(row, "SOUND", {-kSettingsSpacing, -52});
    sound.button->onClick.add([options] {
        if (OptionsScript* o = options.get()) o->sesButton();
    });
    // Sound parts are appended to lists, so the rows of several screens can share one controller.
    kit.options->acikses.emplace_back(sound.on);
    kit.options->kapalises.emplace_back(sound.off);

    const ui::Switch vibration = ui::toggle(row, "vibration", {0, 20});
    caption(row, "VIBRATION", {0, -52});
    vibration.button->onClick.add([options] {
        if (OptionsScript* o = options.get()) o->vibrationButton();
    });
    // Unlike the sound lists, these are single fields: a second row built with the same controller
    // would take them over from the first.
    kit.options->vibrationGlow = vibration.on;
    kit.options->vibrationImage = vibration.offKnob;

    Button* rate = ui::iconButton(row, "rateUs", "star", 92, {kSettingsSpacing, 20}, {0.5f, 0.5f});
    // Needs the icon button to have a child named "icon" with an Image, as the result is used
    // unchecked.
    rate->node()->find("icon")->getComponent<Image>()->color = palette::kGold;
    rate->node()->getComponent<Image>()->color = palette::kGold;
    caption(row, "RATE US", {kSettingsSpacing, -52});
    rate->onClick.add([options] {
        if (OptionsScript* o = options.get()) o->rateUs();
    });
    for (Button* b : {sound.button, vibration.button, rate}) ui::clicks(b, kit.clicks);
}

Node* buildPauseScreen(const ScreenKit& kit, std::function<void()> resume, std::function<void()> restart,
                       std::function<void()> home) {
    constexpr Vec2 kSize{820, 980};
    Node* screen = ui::screenPanel(kit.canvas, "PauseMenu", kSize, {0, 40});
    ui::word(ui::rect(screen, "title", {700, 100}, {0, 385}), "PAUSED", 76, palette::kCyan);
    Button* resumeButton = ui::wordButton(screen, "resume", "RESUME", {600, 116}, {0, 235}, palette::kGreen);
    Button* restartButton =
        ui::wordButton(screen, "restart", "RESTART LEVEL", {600, 116}, {0, 90}, palette::kPanelEdge);
    Button* homeButton = ui::wordButton(screen, "home", "HOME", {600, 116}, {0, -55}, palette::kPanelEdge);
    buildSettingsRow(screen, kit, -245);
    ui::word(ui::rect(screen, "hint", {700, 50}, {0, -425}), "Back key: resume", 28, palette::kTextDim,
             FontStyle::Regular);
    // Only resume is registered as this screen's back button. Restart and home just run their
    // callbacks, which have to deal with the open screen themselves.
    closesScreen(resumeButton, screen, kit, std::move(resume));
    restartButton->onClick.add(std::move(restart));
    homeButton->onClick.add(std::move(home));
    for (Button* b : {resumeButton, restartButton, homeButton}) ui::clicks(b, kit.clicks);
    screen->setActive(false);
    kit.stack->PauseMenu = screen;
    return screen;
}

Node* buildOptionsScreen(const ScreenKit& kit) {
    constexpr Vec2 kSize{820, 760};
    Node* screen = ui::screenPanel(kit.canvas, "OptionsMenu", kSize, {0, 40});
    ui::word(ui::rect(screen, "title", {600, 100}, {0, 275}), "OPTIONS", 72, palette::kCyan);
    buildSettingsRow(screen, kit, 70);
    Button* guide = ui::wordButton(screen, "howToPlay", "HOW TO PLAY", {560, 110}, {0, -150}, palette::kPanelEdge);
    ui::clicks(guide, kit.clicks);
    Handle<UIElements> stack(kit.stack);
    const NodeRef self(screen);
    // The guide takes the options' place, so closing it leaves no screen without its dimming behind.
    guide->onClick.add([stack, self] {
        // The options screen may outlive the stack, so the handle is checked once and the pointer
        // then serves both calls.
        UIElements* s = stack.get();
        if (!s) return;
        s->DeActiveElements(self.get());
        s->openScreen("Guide");
    });
    ui::word(ui::rect(screen, "hint", {700, 50}, {0, -320}), "Back key: close", 28, palette::kTextDim,
             FontStyle::Regular);
    closesScreen(screenCloseButton(screen, kSize, kit), screen, kit);
    screen->setActive(false);
    kit.stack->OptionsMenu = screen;
    return screen;
}

}  // namespace nv
