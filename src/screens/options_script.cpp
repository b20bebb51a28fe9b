/*
 * Keeps the sound and vibration switches in step with the stored prefs. Each on or off method
 * applies its whole state in one go: the pref, the marks or image, and for sound the mixer level.
 * start and the two toggle handlers read the pref to pick which of these methods to run, so the
 * pref decides, not the mixer or the icons.
 */
#include "screens/options_script.hpp"

#include <exception>

#include "engine/core/log.hpp"
#include "engine/core/prefs.hpp"
#include "engine/gfx/image.hpp"
#include "engine/gfx/mixer.hpp"
#include "sdk/store_link.hpp"
#include "services/ads_hooks.hpp"
#include "services/pref_keys.hpp"

namespace nv {

void OptionsScript::start() {
    if (prefs().getInt(key::muted) != 0)
        seskapa();
    else
        sesAc();
    if (prefs().getInt(key::noVibration) != 0)
        vibrationKapa();
    else
        vibrationAc();
}

void OptionsScript::sesButton() {
    if (prefs().getInt(key::muted) != 0)
        sesAc();
    else
        seskapa();
}

void OptionsScript::vibrationButton() {
    if (prefs().getInt(key::noVibration) == 1)
        vibrationAc();
    else
        vibrationKapa();
}

void OptionsScript::sesAc() {
    if (mixer) mixer->setFloat("masterVolume", kSoundOnDb);
    prefs().setInt(key::muted, 0);
    showSound(true);
}

void OptionsScript::seskapa() {
    if (mixer) mixer->setFloat("masterVolume", kSoundOffDb);
    prefs().setInt(key::muted, 1);
    showSound(false);
}

void OptionsScript::showSound(bool on) {
    // Marks pair up by index and the sound-on list sets the count: with 2 on-marks and 3
    // off-marks, the third off-mark keeps its state.
    for (size_t i = 0; i < acikses.size(); ++i) {
        if (Node* n = acikses[i].get()) n->setActive(on);
        if (i < kapalises.size())
            if (Node* n = kapalises[i].get()) n->setActive(!on);
    }
}

void OptionsScript::vibrationAc() {
    prefs().setInt(key::noVibration, 0);
    if (vibrationImage) vibrationImage->color.a = 1;
    if (Node* g = vibrationGlow.get()) g->setActive(true);
}

void OptionsScript::vibrationKapa() {
    prefs().setInt(key::noVibration, 1);
    if (vibrationImage) vibrationImage->color.a = 0.5f;
    if (Node* g = vibrationGlow.get()) g->setActive(false);
}

void OptionsScript::rateUs() {
    // The ad mark is set only if the store page opened; a standard exception skips it and ends
    // here as a warning.
    try {
        // The store takes the player out of the app: coming back must not greet them with an ad.
        if (storeLink().openStorePage(packageId)) adsMarkShowingAd();
    } catch (const std::exception& e) {
        logWarning("store link failed: {}", e.what());
    }
}

}  // namespace nv
