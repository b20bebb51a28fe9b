/*
 * Builds the two full-screen covers that show loading progress: the loading screen and the boot
 * splash. Both start from the same touch-blocking canvas, add the title and a progress bar, and
 * store their root, slider and label in the given sceneLoader. The loading screen is left inactive
 * for later use, while the boot splash is visible at once.
 */
#include <string>

#include "engine/core/rect_transform.hpp"
#include "engine/core/scene.hpp"
#include "engine/gfx/canvas.hpp"
#include "engine/gfx/image.hpp"
#include "engine/gfx/slider.hpp"
#include "engine/gfx/text.hpp"
#include "scenes/palette.hpp"
#include "scenes/screen_builders.hpp"
#include "scenes/translations.hpp"
#include "scenes/ui_kit.hpp"
#include "screens/scene_loader.hpp"

namespace nv {

namespace {

constexpr int kLoadingCanvasOrder = 100;  // above every scene's interface, the next scene's too

// A screen-filling canvas whose backdrop takes every touch, so nothing under it can be pressed.
Node* coveringCanvas(Scene& scene, const std::string& name) {
    Node* root = scene.createNode(name);
    auto* canvas = root->addComponent<Canvas>(kLoadingCanvasOrder);
    canvas->expand = true;
    Node* backdrop = ui::rect(root, "backdrop", {1080, 1920});
    RectTransform::of(backdrop)->stretchToParent();
    ui::image(backdrop, "white", palette::kNightDeep);
    Node* glow = ui::rect(root, "glow", {1600, 1600}, {0, 120});
    // Only the backdrop has to take touches; the glow is decoration.
    ui::image(glow, "glow_disc", palette::kBlue.withAlpha(0.10f))->raycastTarget = false;
    return root;
}

// Overwrites the loader's slider and label, so a loader drives the screen that was built for it
// last. The label's centre is 70 below the bar's.
void progressParts(Node* root, sceneLoader* loader, float y) {
    loader->slider = ui::progressBar(root, "progressBar", {640, 40}, {0, y}, palette::kCyan);
    loader->progressText =
        ui::label(ui::rect(root, "progressText", {400, 60}, {0, y - 70}), "0%", 40, palette::kTextDim);
}

}  // namespace

Node* buildLoadingScreen(Scene& scene, sceneLoader* loader) {
    Node* root = coveringCanvas(scene, "LoadingScreen");
    ui::title(root, {0, 260}, 96);
    ui::word(ui::rect(root, "loading", {700, 70}, {0, 40}), "LOADING", 48, palette::kText);
    progressParts(root, loader, -60);
    loader->loadingScreen = root;
    root->setActive(false);
    return root;
}

Node* buildBootSplash(Scene& scene, sceneLoader* loader) {
    Node* root = coveringCanvas(scene, "BootScreen");
    ui::title(root, {0, 180}, 120);
    progressParts(root, loader, -160);
    loader->loadingScreen = root;
    return root;
}

}  // namespace nv
