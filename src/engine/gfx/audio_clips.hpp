#pragma once
// The built-in clips by name, synthesized once and kept for the whole run.
#include <string_view>

namespace nv {

class AudioClip;

class AudioClips {
public:
    /// Synthesizes every built-in clip (call at start-up); later calls do nothing.
    static void load();
    /// The built-in clip called `name` (loading them all on first use); null, logged, for an unknown name.
    static const AudioClip* get(std::string_view name);
};

}  // namespace nv
