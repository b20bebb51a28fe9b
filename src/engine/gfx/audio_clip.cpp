/*
 * Keeps a sound's raw samples and turns them into a mixer chunk when one is asked for. The samples
 * are wrapped in an in-memory WAV file, which SDL_mixer decodes into the open device's format. The
 * chunk is tagged with the device generation it was made for, so a reopened device leads to a new
 * one.
 */
#include "engine/gfx/audio_clip.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/core/log.hpp"
#include "engine/gfx/audio_device.hpp"

namespace nv {

namespace {

constexpr size_t kWavHeaderBytes = 44;

// Writes the low byte first whatever the host's byte order, as WAV requires: 0x1234 becomes 34 12.
void put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v & 0xff));
    out.push_back(static_cast<uint8_t>((v >> 8) & 0xff));
}

void put32(std::vector<uint8_t>& out, uint32_t v) {
    put16(out, v & 0xffff);
    put16(out, v >> 16);
}

// The array length of 5 counts the terminating zero, which is not copied.
void putTag(std::vector<uint8_t>& out, const char (&tag)[5]) { out.insert(out.end(), tag, tag + 4); }

// A PCM WAV file in memory. SDL_mixer converts it to whatever rate and
// layout the device opened with, which raw samples handed to it could not be.
std::vector<uint8_t> makeWav(const std::vector<int16_t>& samples, int sampleRate) {
    const auto dataBytes = static_cast<uint32_t>(samples.size() * sizeof(int16_t));
    const auto rate = static_cast<uint32_t>(sampleRate);
    std::vector<uint8_t> out;
    out.reserve(kWavHeaderBytes + dataBytes);
    putTag(out, "RIFF");
    // This size leaves out the tag and the size field themselves: 1000 samples make 2000 data
    // bytes, 2036 here and 2044 in the whole file.
    put32(out, static_cast<uint32_t>(kWavHeaderBytes - 8) + dataBytes);
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    put32(out, 16);  // size of the PCM format block
    put16(out, 1);   // PCM
    put16(out, 1);   // mono
    put32(out, rate);
    // Bytes per second, then bytes per sample frame, then bits per sample; with one channel, a
    // frame is a single 2-byte sample.
    put32(out, rate * sizeof(int16_t));
    put16(out, sizeof(int16_t));
    put16(out, 16);
    putTag(out, "data");
    put32(out, dataBytes);
    for (int16_t s : samples) put16(out, static_cast<uint16_t>(s));
    return out;
}

}  // namespace

// A rate of zero or less becomes 1, so length() cannot divide by zero.
AudioClip::AudioClip(std::string name, std::vector<int16_t> samples, int sampleRate)
    : name_(std::move(name)), samples_(std::move(samples)), sampleRate_(sampleRate > 0 ? sampleRate : 1) {}

AudioClip::~AudioClip() { releaseChunk(); }

float AudioClip::length() const { return static_cast<float>(samples_.size()) / static_cast<float>(sampleRate_); }

void AudioClip::releaseChunk() const {
    // Mix_FreeChunk first halts any channel still playing it.
    if (chunk_) Mix_FreeChunk(chunk_);
    chunk_ = nullptr;
}

Mix_Chunk* AudioClip::chunk() const {
    if (!Audio::isOpen() || samples_.empty()) return nullptr;
    if (chunkGeneration_ == Audio::deviceGeneration()) return chunk_;
    releaseChunk();
    // Recorded before loading, so a failed load is also remembered: later calls return null
    // without retrying or logging again until another device opens.
    chunkGeneration_ = Audio::deviceGeneration();
    const std::vector<uint8_t> wav = makeWav(samples_, sampleRate_);
    // The final 1 makes the loader free the stream. The chunk holds its own converted audio, so
    // wav may go out of scope afterwards.
    chunk_ = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
    if (!chunk_) logWarning("audio: clip '{}' could not be prepared ({}); it plays silent", name_, Mix_GetError());
    return chunk_;
}

}  // namespace nv
