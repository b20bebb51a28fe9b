/*
 * Switches the rewarded-video buttons between usable and dimmed as the ads manager's readiness
 * changes. On start it gathers the images, texts and buttons below each listed node, with their
 * colours, then puts itself on the manager's list. From there the manager pushes changes through
 * setInteractable; until a manager exists, update keeps trying to join.
 */
#include "services/ad_button_controller.hpp"

#include <algorithm>

#include "engine/core/node.hpp"
#include "engine/gfx/button.hpp"
#include "engine/gfx/image.hpp"
#include "engine/gfx/text.hpp"
#include "services/ad_manager.hpp"

namespace nv {

void AdButtonController::start() {
    for (const NodeRef& ref : adButtons) {
        Node* b = ref.get();
        if (!b) continue;
        // Colours are read before any dimming and stored at the same index as their handle,
        // because setInteractable pairs the two lists by index.
        for (Image* i : b->getComponentsInChildren<Image>(true)) {
            imageList.emplace_back(i);
            imageColors.push_back(i->color);
        }
        for (Text* t : b->getComponentsInChildren<Text>(true)) {
            textList.emplace_back(t);
            textColors.push_back(t->color);
        }
        for (Button* btn : b->getComponentsInChildren<Button>(true)) buttonList.emplace_back(btn);
    }
    joinManager();
    if (!joined_) setInteractable(false);
}

void AdButtonController::update() {
    if (!joined_) joinManager();
}

void AdButtonController::joinManager() {
    AdManager* ads = AdManager::instance;
    if (!ads) return;
    auto& list = ads->adButtonScriptList;
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
    joined_ = true;
    setInteractable(ads->isRewardedAdReady);
}

void AdButtonController::onDestroy() {
    // The manager's list holds raw pointers, so this one must leave it before the object is gone.
    if (AdManager* ads = AdManager::instance) std::erase(ads->adButtonScriptList, this);
}

void AdButtonController::setInteractable(bool on) {
    // Only red, green and blue come from the recorded colour: a recorded alpha of 0.5 turns into
    // 1.0 or 0.3.
    const float alpha = on ? 1.0f : kDimmedAlpha;
    for (size_t i = 0; i < imageList.size(); ++i)
        if (Image* img = imageList[i].get())
            img->color = Color{imageColors[i].r, imageColors[i].g, imageColors[i].b, alpha};
    for (size_t i = 0; i < textList.size(); ++i)
        if (Text* t = textList[i].get()) t->color = Color{textColors[i].r, textColors[i].g, textColors[i].b, alpha};
    for (const Handle<Button>& h : buttonList)
        if (Button* b = h.get()) b->setInteractable(on);
}

}  // namespace nv
