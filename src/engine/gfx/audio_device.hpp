#pragma once
// The sound device. Without one (no sound card, a headless run, or asked not
// to) the game runs silent and nothing else changes: sources still keep time.
#include <cstdint>

namespace nv {

struct AudioOptions {
    /// False runs silent without touching the sound card (headless runs and tests).
    bool useDevice = true;
    /// Mixing channels; a busy volley plays dozens of pops at once and SDL_mixer's default 16 run out.
    int channels = 48;
    int frequency = 44100;
    /// Sample frames per device buffer: about 12 ms at 44.1 kHz, so a hit is heard on its frame.
    int chunkSize = 512;
};

class Audio {
public:
    /// Opens the sound device; when that fails or is not wanted it logs one line and returns false.
    static bool open(const AudioOptions& options = {});
    /// Stops every sound and closes the device; does nothing when no device is open.
    static void close();
    /// True while a sound device is open.
    static bool isOpen();
    /// A number that changes each time a device opens, so clips know when to remake their chunks.
    static uint64_t deviceGeneration();
    /// Mixing channels of the open device, 0 when silent.
    static int channelCount();
};

}  // namespace nv
