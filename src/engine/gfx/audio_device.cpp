/*
 * Opens and closes the one sound device the program shares, and tells the main mixer how many
 * channels it has. Failing to open is an ordinary outcome: it is logged, and the game runs silent.
 */
#include "engine/gfx/audio_device.hpp"

#include <algorithm>

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/core/log.hpp"
#include "engine/gfx/mixer.hpp"

namespace nv {

namespace {

struct DeviceState {
    bool open = false;
    uint64_t generation = 0;
    int channels = 0;
};

DeviceState& state() {
    static DeviceState s;
    return s;
}

// Stereo out even though the clips are mono: SDL_mixer spreads them, and
// stereo is what every desktop device takes without conversion.
constexpr int kOutputChannels = 2;

}  // namespace

bool Audio::open(const AudioOptions& options) {
    DeviceState& s = state();
    // An open device is kept as it is and the new options are ignored; changing them takes a
    // close() first.
    if (s.open) return true;
    if (!options.useDevice) {
        logInfo("audio: running silent (no sound device requested)");
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        logInfo("audio: no sound device ({}); running silent", SDL_GetError());
        return false;
    }
    if (Mix_OpenAudio(options.frequency, MIX_DEFAULT_FORMAT, kOutputChannels, std::max(64, options.chunkSize)) != 0) {
        logInfo("audio: no sound device ({}); running silent", Mix_GetError());
        // Undoes the successful init above, so a failed open leaves the audio subsystem's use
        // count balanced.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    s.open = true;
    // Not reset by close(), so chunks made for an earlier device are recognised as stale. Counting
    // from 1 also keeps a new clip's 0 from matching.
    ++s.generation;
    s.channels = Mix_AllocateChannels(std::max(1, options.channels));
    int frequency = 0, outputs = 0;
    Uint16 format = 0;
    // Asks what was really opened, since that can differ from the request.
    Mix_QuerySpec(&frequency, &format, &outputs);
    logInfo("audio: {} ({} Hz, {} outputs, {} mixing channels)", SDL_GetCurrentAudioDriver(), frequency, outputs,
            s.channels);
    Mixer::main().deviceOpened(s.channels);
    return true;
}

void Audio::close() {
    DeviceState& s = state();
    if (!s.open) return;
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    s.open = false;
    s.channels = 0;
    // Zero channels tells the mixer that the device is gone.
    Mixer::main().deviceOpened(0);
}

bool Audio::isOpen() { return state().open; }

uint64_t Audio::deviceGeneration() { return state().generation; }

int Audio::channelCount() { return state().channels; }

}  // namespace nv
