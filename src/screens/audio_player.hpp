#pragma once
// Plays a button's click sound.
#include <vector>

#include "engine/core/behaviour.hpp"

namespace nv {

class AudioSource;
class AudioClip;

class audioPlayer : public BehaviourOf<audioPlayer> {
public:
    AudioSource* As = nullptr;
    std::vector<const AudioClip*> clickSound;

    /// Plays clip `index` once; nothing without clips, a logged warning for an index out of range.
    void play(int index);
};

}  // namespace nv
