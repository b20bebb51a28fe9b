/*
 * Starts clips on the shared mixer and judges from the clock alone whether they still sound: each
 * start stores an end time of now plus the clip's length, and isPlaying() compares the clock with
 * the later of the two.
 */
#include "engine/gfx/audio_source.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/world.hpp"
#include "engine/gfx/audio_clip.hpp"
#include "engine/gfx/mixer.hpp"

namespace nv {

namespace {
float clampGain(float g) { return std::isfinite(g) ? std::clamp(g, 0.0f, 1.0f) : 0.0f; }
}  // namespace

double AudioSource::now() const {
    const Node* n = node();
    return n && n->world() ? n->world()->time.unscaledTime : 0.0;
}

void AudioSource::playOneShot(const AudioClip* oneShot, float volumeScale) {
    if (!oneShot) return;
    Mixer::main().play(*oneShot, clampGain(volume * volumeScale));
    oneShotUntil_ = std::max(oneShotUntil_, now() + oneShot->length());
}

void AudioSource::play() {
    // playClip_ is the clip last started; the public clip may have been changed since, so the stop
    // must name this one.
    if (playClip_) Mixer::main().stop(playChannel_, *playClip_);
    playClip_ = clip;
    playChannel_ = -1;
    if (!clip) {
        playUntil_ = -1;
        return;
    }
    playChannel_ = Mixer::main().play(*clip, clampGain(volume));
    playUntil_ = now() + clip->length();
}

bool AudioSource::isPlaying() const {
    const Node* n = node();
    if (!n || !n->world()) return false;
    return now() < std::max(playUntil_, oneShotUntil_);
}

}  // namespace nv
