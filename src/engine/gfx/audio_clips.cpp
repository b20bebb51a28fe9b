/*
 * Holds the table of built-in sounds, filled in one pass on the first load or lookup. Entries are
 * not removed while the program runs, so the pointers handed out stay valid and callers must not
 * delete them.
 */
#include "engine/gfx/audio_clips.hpp"

#include <map>
#include <memory>
#include <string>

#include "engine/core/log.hpp"
#include "engine/gfx/audio_clip.hpp"
#include "engine/gfx/audio_synth.hpp"

namespace nv {

namespace {

using ClipTable = std::map<std::string, std::unique_ptr<AudioClip>, std::less<>>;

ClipTable& table() {
    static ClipTable clips;
    return clips;
}

}  // namespace

void AudioClips::load() {
    ClipTable& clips = table();
    // A filled table marks the work as done, which makes the call in every lookup cheap.
    if (!clips.empty()) return;
    for (std::string_view name : builtInClipNames())
        clips.emplace(std::string(name),
                      std::make_unique<AudioClip>(std::string(name), synthesizeClip(name), kClipSampleRate));
}

const AudioClip* AudioClips::get(std::string_view name) {
    load();
    const ClipTable& clips = table();
    if (auto it = clips.find(name); it != clips.end()) return it->second.get();
    logWarning("audio: there is no clip called '{}'", name);
    return nullptr;
}

}  // namespace nv
