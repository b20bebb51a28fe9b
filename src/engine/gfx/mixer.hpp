#pragma once
// The master mixer: a volume in decibels over every sound, and the channels
// sounds are started on.
#include <optional>
#include <string_view>
#include <vector>

namespace nv {

class AudioClip;

class Mixer {
public:
    /// Quietest master volume in decibels; at or below it nothing is heard.
    static constexpr float kSilentDb = -80.0f;

    /// The mixer every audio source plays through.
    static Mixer& main();

    /// Sets a parameter: "masterVolume" in decibels, kept within [-80, 0]; false, logged, for an unknown name or a
    /// non-finite value.
    bool setFloat(std::string_view name, float value);
    /// The value of a parameter, or nothing for an unknown name.
    std::optional<float> getFloat(std::string_view name) const;

    /// The master volume as a linear gain from 0 (silent) to 1 (full).
    float masterGain() const;
    /// The SDL_mixer volume (0 to 128) of a sound at linear `gain` under the master volume.
    int channelVolume(float gain) const;

    /// Starts `clip` once at linear `gain` on a free channel; -1 when silent or every channel is busy (dropped).
    int play(const AudioClip& clip, float gain);
    /// Stops `channel` if it is still playing `clip`.
    void stop(int channel, const AudioClip& clip);
    /// Resizes the channel table for a device with `channels` mixing channels (0: closed) and applies the volume.
    void deviceOpened(int channels);

private:
    void applyVolumes() const;

    float masterDb_ = 0;
    std::vector<float> channelGain_;  // the gain each channel's sound was started at
};

}  // namespace nv
