#pragma once
// The built-in sounds, made from oscillators, noise and envelopes so that the
// game ships no sound files. Every sound is the same on every run.
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace nv {

/// Sample rate of the synthesized clips, in samples per second (mono).
inline constexpr int kClipSampleRate = 44100;

/// The names of the built-in sounds, in a fixed order.
std::span<const std::string_view> builtInClipNames();

/// The mono 16-bit samples of the built-in sound `name` at `sampleRate`; empty for an unknown name.
std::vector<int16_t> synthesizeClip(std::string_view name, int sampleRate = kClipSampleRate);

}  // namespace nv
