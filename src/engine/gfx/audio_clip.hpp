#pragma once
// A sound: mono 16-bit samples kept for the clip's whole life, and the
// SDL_mixer chunk made from them for the open device.
#include <cstdint>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace nv {

class AudioClip {
public:
    /// A clip of mono 16-bit `samples` played at `sampleRate` samples per second.
    AudioClip(std::string name, std::vector<int16_t> samples, int sampleRate);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& name() const { return name_; }
    /// Seconds the clip lasts.
    float length() const;
    int sampleRate() const { return sampleRate_; }
    /// The samples, kept unchanged for the clip's life.
    const std::vector<int16_t>& samples() const { return samples_; }
    /// The chunk for the open device, made on first use; null when silent or when the device refused it.
    Mix_Chunk* chunk() const;

private:
    void releaseChunk() const;

    std::string name_;
    std::vector<int16_t> samples_;
    int sampleRate_;
    // Made lazily and remade when another device opens (its format may differ).
    mutable Mix_Chunk* chunk_ = nullptr;
    mutable uint64_t chunkGeneration_ = 0;
};

}  // namespace nv
