#pragma once
// Touches with phases. The mouse is touch 0, SDL finger events are real touches,
// and tests and scripts push touches directly. Positions are screen pixels with
// the origin at the bottom-left corner.
#include <vector>

#include "engine/core/math_types.hpp"

namespace nv {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position{};
    Vec2 deltaPosition{};
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    /// Touches of this frame, in the order their fingers went down.
    int touchCount() const { return static_cast<int>(touches_.size()); }
    /// Touch i of this frame; a default touch when out of range.
    Touch getTouch(int i) const;
    /// True in the frame the back key (Escape, Android back) went down.
    bool backPressed() const { return backPressed_; }

    /// Queues a touch event for the next frame. Events of one finger keep their order.
    void pushTouch(int fingerId, Vec2 screenPosition, TouchPhase phase);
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
    };
    Touch* find(int finger);
    std::vector<Touch> touches_;
    std::vector<Event> queue_;
    std::vector<Event> carry_;
    bool backPressed_ = false;
    bool backQueued_ = false;
};

}  // namespace nv
