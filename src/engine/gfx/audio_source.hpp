#pragma once
// A behaviour that plays clips. It keeps time itself (real, unscaled time),
// so isPlaying() answers the same with a sound device, without one, and when
// every mixer channel was busy and the sound was dropped.
#include "engine/core/behaviour.hpp"

namespace nv {

class AudioClip;

class AudioSource : public BehaviourOf<AudioSource> {
public:
    AudioSource() = default;
    /// A copy with the same clip and volume that is not playing anything.
    AudioSource(const AudioSource& o) : BehaviourOf(o), clip(o.clip), volume(o.volume) {}

    /// The clip play() starts; it must outlive the source (the built-in clips live for the whole run).
    const AudioClip* clip = nullptr;
    /// Linear gain of everything this source plays, 0 to 1.
    float volume = 1.0f;

    /// Plays `oneShot` once over whatever this source is already playing, at volume × volumeScale; null does nothing.
    void playOneShot(const AudioClip* oneShot, float volumeScale = 1.0f);
    /// Starts the assigned clip from its beginning, cutting the one an earlier play() started.
    void play();
    /// True while a sound this source started is within its length, in real time.
    bool isPlaying() const;

private:
    double now() const;

    double playUntil_ = -1;     // real time at which the play() clip ends
    double oneShotUntil_ = -1;  // real time at which the last of the one-shots ends
    int playChannel_ = -1;
    const AudioClip* playClip_ = nullptr;
};

}  // namespace nv
