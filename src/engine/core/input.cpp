#include "engine/core/input.hpp"

#include <algorithm>
#include <utility>

namespace nv {

Touch Input::getTouch(int i) const {
    if (i < 0 || i >= touchCount()) return {};
    return touches_[static_cast<size_t>(i)];
}

void Input::pushTouch(int fingerId, Vec2 screenPosition, TouchPhase phase, int button) {
    queue_.push_back({fingerId, screenPosition, phase, button});
}

Touch* Input::find(int finger) {
    for (auto& t : touches_)
        if (t.fingerId == finger) return &t;
    return nullptr;
}

void Input::clear() {
    touches_.clear();
    queue_.clear();
    carry_.clear();
    textQueued_.clear();
    backspacesQueued_ = 0;
    enterQueued_ = false;
}

void Input::beginFrame() {
    backPressed_ = std::exchange(backQueued_, false);
    text_ = std::exchange(textQueued_, std::string{});
    backspaces_ = std::exchange(backspacesQueued_, 0);
    enter_ = std::exchange(enterQueued_, false);
    std::erase_if(touches_,
                  [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (auto& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    // Both lists keep their room from frame to frame: a touch asks nothing of the heap.
    std::vector<Event>& events = events_;
    events.clear();
    events.swap(carry_);
    events.insert(events.end(), queue_.begin(), queue_.end());
    queue_.clear();
    std::vector<int>& begunNow = begunNow_;
    begunNow.clear();
    for (const Event& e : events) {
        Touch* t = find(e.finger);
        const bool begun = std::find(begunNow.begin(), begunNow.end(), e.finger) != begunNow.end();
        // A finger that goes down and up in one frame is seen down in this frame and up in the next.
        if (begun && (e.phase == TouchPhase::Ended || e.phase == TouchPhase::Canceled)) {
            carry_.push_back(e);
            continue;
        }
        if (e.phase == TouchPhase::Began) {
            if (t) {
                t->position = e.pos;
                continue;
            }
            touches_.push_back({e.finger, e.pos, {}, TouchPhase::Began, e.button});
            begunNow.push_back(e.finger);
            continue;
        }
        if (!t) continue;  // a move or end for a finger we never saw go down
        t->deltaPosition += e.pos - t->position;
        t->position = e.pos;
        if (e.phase == TouchPhase::Stationary) continue;
        if (t->phase != TouchPhase::Began || e.phase != TouchPhase::Moved) t->phase = e.phase;
    }
}

}  // namespace nv
