#pragma once
// Scripted touches for `--input FILE`: a bot or a maintainer replays a session
// headless. One event per line:
//
//     frame x y phase [finger]
//
// frame counts from 1 like Time::frameCount; x and y are window pixels from the
// top-left corner, as a mouse reports them; phase is began, moved, stationary or
// ended; finger defaults to 0. Blank lines and lines starting with '#' are skipped.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/input.hpp"

namespace nv {

class TouchScript {
public:
    struct Event {
        uint64_t frame = 0;
        int finger = 0;
        Vec2 position{};  ///< engine screen pixels: origin at the bottom-left corner
        TouchPhase phase = TouchPhase::Began;
    };
    struct Result;

    /// Reads a script whose y runs down from the top of a screen `screenHeight` pixels tall.
    static Result parse(std::string_view text, int screenHeight);
    /// The largest script file read: about half a million events, a long session.
    static constexpr size_t kMaxFileBytes = 16 * 1024 * 1024;

    /// Reads the script in the regular file at `path` of at most kMaxFileBytes; anything else is an error.
    static Result loadFile(const std::string& path, int screenHeight);

    /// Queues every event of frames up to `frame` not queued yet. Call it as
    /// feed(world.time.frameCount + 1, world.input) right before world.frame():
    /// that frame applies the queue first, so its behaviours see frame N's events.
    void feed(uint64_t frame, Input& input);
    /// Every event in frame order.
    const std::vector<Event>& events() const { return events_; }
    /// True once every event has been queued.
    bool finished() const { return next_ == events_.size(); }

private:
    std::vector<Event> events_;
    size_t next_ = 0;
};

/// A script, or why there is none: `error` is empty on success.
struct TouchScript::Result {
    TouchScript script;
    std::string error;
    bool ok() const { return error.empty(); }
};

}  // namespace nv
