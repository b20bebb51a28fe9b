#pragma once
// The sound and vibration switches and the rate-us button. The stored choice
// is applied to the mixer and the switches on every scene start.
#include <string>
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/node_ref.hpp"

namespace nv {

class Mixer;
class Image;

class OptionsScript : public BehaviourOf<OptionsScript> {
public:
    static constexpr float kSoundOnDb = 0.0f;
    static constexpr float kSoundOffDb = -80.0f;

    Mixer* mixer = nullptr;
    /// The sound-on marks, and the sound-off marks beside them (at least as many).
    std::vector<NodeRef> acikses;
    std::vector<NodeRef> kapalises;
    Image* vibrationImage = nullptr;
    NodeRef vibrationGlow;
    /// The app's package id in its store, a setting of the build.
    std::string packageId;

    void start() override;

    /// Toggles the sound.
    void sesButton();
    /// Toggles vibration.
    void vibrationButton();
    void sesAc();
    void seskapa();
    void vibrationAc();
    void vibrationKapa();
    /// Opens the app's page in the store.
    void rateUs();

private:
    void showSound(bool on);
};

}  // namespace nv
