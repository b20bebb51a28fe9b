#include "screens/house_ad_view.hpp"

#include <cmath>
#include <string>

#include "engine/core/node.hpp"
#include "engine/core/prefs.hpp"
#include "engine/core/world.hpp"
#include "engine/gfx/text.hpp"
#include "sdk/house_ad_screen.hpp"
#include "sdk/local_ad_mediation.hpp"
#include "sdk/local_consent.hpp"
#include "services/pref_keys.hpp"

namespace nv {

namespace {
const char* titleFor(HouseAdKind kind) {
    switch (kind) {
        case HouseAdKind::RewardedVideo:
            return "WATCH TO EARN YOUR REWARD";
        case HouseAdKind::Interstitial:
            return "A WORD FROM NEON VOLLEY";
        case HouseAdKind::AppOpen:
            return "WELCOME BACK";
    }
    return "";
}
}  // namespace

void HouseAdView::start() { startRoutine(followServices()); }

void HouseAdView::update() {
    if (mediation) mediation->tick(time().unscaledDeltaTime);
}

Routine HouseAdView::followServices() {
    // After every update of the frame, so a tap that opens a loading screen or an ad finds the banner and
    // the ad drawn as the services now say in that very frame, whatever the order of the scenes' updates.
    for (;;) {
        show();
        co_await nextFrame();
    }
}

void HouseAdView::show() {
    const auto& ad = screen ? screen->current() : std::nullopt;
    if (Node* root = adRoot.get()) {
        if (root->activeSelf() != ad.has_value()) root->setActive(ad.has_value());
    }
    if (ad) {
        const int left = static_cast<int>(std::ceil(ad->secondsLeft));
        if (title) title->setText(titleFor(ad->kind));
        if (countdown)
            countdown->setText(left > 0 ? (ad->kind == HouseAdKind::RewardedVideo ? "REWARD IN " : "CLOSES IN ") +
                                              std::to_string(left)
                                        : std::string(ad->kind == HouseAdKind::RewardedVideo ? "REWARD EARNED" : ""));
        if (Node* c = closeButton.get()) c->setActive(left <= 0);
    }
    if (consent) {
        if (autoAnswer && consent->formShown()) consent->answer(false);
        if (Node* form = consentRoot.get(); form && form->activeSelf() != consent->formShown())
            form->setActive(consent->formShown());
    }
    if (Node* banner = bannerRoot.get()) {
        // Bought ad removal takes the banner away at once, not at the next start.
        const bool shown = mediation && mediation->bannerShown() && !ad && prefs().getInt(key::removeAds) == 0;
        if (banner->activeSelf() != shown) banner->setActive(shown);
    }
}

void HouseAdView::consentAnswered(bool personalisedAds) {
    if (consent) consent->answer(personalisedAds);
}

void HouseAdView::closePressed() {
    if (screen) screen->close();
}

}  // namespace nv
