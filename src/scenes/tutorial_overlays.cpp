#include <cmath>
#include <memory>
#include <string>

#include "engine/core/rect_transform.hpp"
#include "engine/gfx/animation.hpp"
#include "engine/gfx/canvas.hpp"
#include "engine/gfx/image.hpp"
#include "engine/gfx/text.hpp"
#include "game/game_controller.hpp"
#include "scenes/palette.hpp"
#include "scenes/screen_builders.hpp"
#include "scenes/translations.hpp"
#include "scenes/ui_kit.hpp"
#include "screens/interactive_guide.hpp"

namespace nv {

namespace {

// Under the game's interface: the darkness covers the field, not the score and the buttons.
constexpr int kTutorialCanvasOrder = -1;
constexpr float kFingerHeight = 266;  // on the aim line at the fixed aim: 210 / tan(38.3°)
constexpr float kSwingSeconds = 2.6f;
constexpr int kSwingKeys = 17;

// The finger sweeps from the fixed aim on the left to its mirror and back, easing at both ends; the line
// turns with it so the finger always rests on it.
std::shared_ptr<AnimationClip> swing(bool line) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "swing";
    clip->loop = true;
    clip->length = kSwingSeconds;
    AnimationTrack track;
    track.path = "";
    track.property = line ? AnimProperty::LocalRotation : AnimProperty::PositionOffset;
    for (int i = 0; i < kSwingKeys; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(kSwingKeys - 1);
        const float x = interactiveGuide::kFixedFingerX * std::cos(t * 2.0f * kPi);
        Keyframe k;
        k.time = t * kSwingSeconds;
        if (line)
            k.v[0] = std::atan2(-x, kFingerHeight) * kRad2Deg;
        else
            k.v[0] = x;
        track.keys.push_back(k);
    }
    clip->tracks.push_back(std::move(track));
    if (!line) {
        // The ring at the fingertip breathes while it sweeps.
        AnimationTrack ring;
        ring.path = "touch";
        ring.property = AnimProperty::LocalScale;
        for (int i = 0; i < 5; ++i) {
            Keyframe k;
            k.time = static_cast<float>(i) * kSwingSeconds / 4.0f;
            const float s = i % 2 == 0 ? 0.8f : 1.25f;
            k.v[0] = k.v[1] = s;
            k.v[2] = 1;
            ring.keys.push_back(k);
        }
        clip->tracks.push_back(std::move(ring));
    }
    return clip;
}

Node* tutorial(Node* templates, const char* name, float scale, const std::string& hint, float hintSize, float hintY) {
    Node* root = templates->createChild(name);
    auto* canvas = root->addComponent<Canvas>(kTutorialCanvasOrder);
    canvas->expand = true;
    Node* dark = ui::rect(root, "kararti", {4000, 4000});
    ui::image(dark, "spot", Color{0.0f, 0.01f, 0.05f, 1})->raycastTarget = false;

    Node* elements = ui::rect(root, "interactiveElements", {10, 10});
    elements->setLocalScale({scale, scale, 1});
    Node* aim = ui::rect(elements, "aim", {10, 10});
    for (int i = 1; i <= 14; ++i) {
        const float y = 46.0f * static_cast<float>(i);
        const float alpha = 1.0f - 0.055f * static_cast<float>(i);
        ui::image(ui::rect(aim, "dot", {22, 22}, {0, y}), "dot", palette::kText.withAlpha(alpha))->raycastTarget =
            false;
    }
    auto* aimSwing = aim->addComponent<Animation>();
    aimSwing->addClip(swing(true));
    aimSwing->playAutomatically = true;

    Node* finger = ui::rect(elements, "finger", {10, 10}, {0, kFingerHeight});
    ui::image(ui::rect(finger, "touch", {70, 70}), "ring_thin", palette::kCyan)->raycastTarget = false;
    // The picture's fingertip sits a little left of its centre and 0.45 of its size above it.
    ui::image(ui::rect(finger, "hand", {150, 150}, {8, -68}), "hand", palette::kText)->raycastTarget = false;
    auto* fingerSwing = finger->addComponent<Animation>();
    fingerSwing->addClip(swing(false));
    fingerSwing->playAutomatically = true;

    Node* info = ui::rect(elements, "infoText", {980, 140}, {0, hintY});
    Text* t = ui::word(info, hint, hintSize, palette::kText);
    t->outlineWidth = 2;
    t->outlineColor = palette::kNightDeep;
    t->setLineSpacing(1.1f);

    root->addComponent<interactiveGuide>();
    return root;
}

}  // namespace

void buildTutorials(Node* templates, GameController* gc) {
    gc->tutorialPhone = tutorial(templates, "tutorialPhone", 1.0f, "Drag to aim, lift your finger to shoot", 40, 420);
    gc->tutorialTablet = tutorial(templates, "tutorialTablet", 0.85f, "Drag to aim\nlift to shoot", 50, 400);
}

}  // namespace nv
