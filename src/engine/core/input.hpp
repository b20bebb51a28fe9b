#pragma once
// Touches with phases. The mouse is touch 0, SDL finger events are real touches,
// and tests and scripts push touches directly. Positions are screen pixels with
// the origin at the bottom-left corner.
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/math_types.hpp"

namespace nv {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position{};
    Vec2 deltaPosition{};
    TouchPhase phase = TouchPhase::Began;
    int button = 0;  ///< 0 a finger or the primary mouse button, 1 the secondary mouse button
};

class Input {
public:
    /// Room for the touches and events of a busy frame, so that touching asks nothing of the heap.
    Input();
    /// Touches of this frame, in the order their fingers went down.
    int touchCount() const { return static_cast<int>(touches_.size()); }
    /// Touch i of this frame; a default touch when out of range.
    Touch getTouch(int i) const;
    /// True in the frame the back key (Escape, Android back) went down.
    bool backPressed() const { return backPressed_; }

    /// Queues a touch event for the next frame. Events of one finger keep their order.
    void pushTouch(int fingerId, Vec2 screenPosition, TouchPhase phase, int button = 0);
    /// Text typed this frame (UTF-8), for the focused input field.
    const std::string& textTyped() const { return text_; }
    /// Backspaces and enters pressed this frame.
    int backspaces() const { return backspaces_; }
    bool enterPressed() const { return enter_; }
    void pushText(const std::string& utf8) { textQueued_ += utf8; }
    void pushBackspace() { ++backspacesQueued_; }
    void pushEnter() { enterQueued_ = true; }
    /// Set by an input field while it has focus; the platform shows a keyboard or starts text input then.
    bool wantsText = false;
    void pushBack() { backQueued_ = true; }
    /// Applies the queued events: called by the frame loop at its start.
    void beginFrame();
    /// Forgets every touch (focus lost).
    void clear();

private:
    struct Event {
        int finger;
        Vec2 pos;
        TouchPhase phase;
        int button;
    };
    // Up to this many touches a scan beats a hash lookup; past it the index keeps a frame linear.
    static constexpr size_t kScanLimit = 16;
    static constexpr size_t kExpectedEvents = 32;
    Touch* find(int finger);
    std::vector<Touch> touches_;
    std::vector<Event> queue_;
    std::vector<Event> carry_;
    std::vector<Event> events_;              // this frame's events, kept for its room
    std::unordered_map<int, size_t> index_;  // finger to its slot in touches_, while indexed_
    bool indexed_ = false;
    bool backPressed_ = false;
    bool backQueued_ = false;
    std::string text_, textQueued_;
    int backspaces_ = 0, backspacesQueued_ = 0;
    bool enter_ = false, enterQueued_ = false;
};

}  // namespace nv
