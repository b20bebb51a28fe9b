/*
 * Turns an index into a single play of a bound clip, with the empty and range checks first so the
 * cast below never gets a bad index.
 */
#include "screens/audio_player.hpp"

#include "engine/core/log.hpp"
#include "engine/gfx/audio_source.hpp"

namespace nv {

void audioPlayer::play(int index) {
    if (clickSound.empty()) return;
    if (index < 0 || index >= static_cast<int>(clickSound.size())) {
        logWarning("click sound {} asked for, {} bound", index, clickSound.size());
        return;
    }
    if (As) As->playOneShot(clickSound[static_cast<size_t>(index)]);
}

}  // namespace nv
