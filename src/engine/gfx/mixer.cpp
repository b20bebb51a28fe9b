/*
 * Plays clips on SDL_mixer channels and scales each channel by its own gain and one master volume
 * in decibels. The gain given to play is remembered per channel, so a later master change can
 * recompute the volume of sounds already playing.
 */
#include "engine/gfx/mixer.hpp"

#include <algorithm>
#include <cmath>

#include <SDL_mixer.h>

#include "engine/core/log.hpp"
#include "engine/gfx/audio_clip.hpp"
#include "engine/gfx/audio_device.hpp"

namespace nv {

namespace {
constexpr std::string_view kMasterVolume = "masterVolume";
}  // namespace

Mixer& Mixer::main() {
    static Mixer mixer;
    return mixer;
}

bool Mixer::setFloat(std::string_view name, float value) {
    if (name != kMasterVolume) {
        logWarning("audio: the mixer has no parameter '{}'", name);
        return false;
    }
    // NaN would pass through the clamp below and spoil every volume.
    if (!std::isfinite(value)) {
        logWarning("audio: master volume of {} dB ignored", value);
        return false;
    }
    masterDb_ = std::clamp(value, kSilentDb, 0.0f);
    applyVolumes();
    return true;
}

std::optional<float> Mixer::getFloat(std::string_view name) const {
    if (name == kMasterVolume) return masterDb_;
    return std::nullopt;
}

float Mixer::masterGain() const {
    if (masterDb_ <= kSilentDb) return 0.0f;
    // Decibels to a linear factor: -20 dB gives 0.1.
    return std::min(1.0f, std::pow(10.0f, masterDb_ / 20.0f));
}

int Mixer::channelVolume(float gain) const {
    const float g = std::isfinite(gain) ? std::clamp(gain, 0.0f, 1.0f) : 0.0f;
    // A gain of 0.5 at -20 dB gives 0.5 * 0.1 * 128 = 6.4, so volume 6.
    return static_cast<int>(std::lround(g * masterGain() * MIX_MAX_VOLUME));
}

int Mixer::play(const AudioClip& clip, float gain) {
    Mix_Chunk* chunk = clip.chunk();
    if (!chunk) return -1;
    // Choosing the channel ourselves lets its volume be set before it starts,
    // so no sound begins at the previous sound's volume.
    const int channel = Mix_GroupAvailable(-1);
    // With every channel busy the new sound is dropped and no playing one is cut off.
    if (channel < 0 || static_cast<size_t>(channel) >= channelGain_.size()) return -1;
    channelGain_[static_cast<size_t>(channel)] = gain;
    Mix_Volume(channel, channelVolume(gain));
    return Mix_PlayChannel(channel, chunk, 0);
}

void Mixer::stop(int channel, const AudioClip& clip) {
    if (!Audio::isOpen() || channel < 0 || channel >= Audio::channelCount()) return;
    Mix_Chunk* chunk = clip.chunk();
    // The channel may have moved on to another sound since play returned it, so it is halted only
    // while it still plays this clip's chunk.
    if (chunk && Mix_Playing(channel) && Mix_GetChunk(channel) == chunk) Mix_HaltChannel(channel);
}

void Mixer::deviceOpened(int channels) {
    channelGain_.assign(static_cast<size_t>(std::max(0, channels)), 1.0f);
    applyVolumes();
}

void Mixer::applyVolumes() const {
    if (!Audio::isOpen()) return;
    for (size_t i = 0; i < channelGain_.size(); ++i) Mix_Volume(static_cast<int>(i), channelVolume(channelGain_[i]));
}

}  // namespace nv
