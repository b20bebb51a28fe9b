#include "engine/core/input.hpp"

#include <utility>

namespace nv {

Input::Input() {
    touches_.reserve(kScanLimit);
    queue_.reserve(kExpectedEvents);
    carry_.reserve(kExpectedEvents);
    events_.reserve(kExpectedEvents);
}

Touch Input::getTouch(int i) const {
    if (i < 0 || i >= touchCount()) return {};
    return touches_[static_cast<size_t>(i)];
}

void Input::pushTouch(int fingerId, Vec2 screenPosition, TouchPhase phase, int button) {
    queue_.push_back({fingerId, screenPosition, phase, button});
}

Touch* Input::find(int finger) {
    if (touches_.size() <= kScanLimit) {
        for (auto& t : touches_)
            if (t.fingerId == finger) return &t;
        return nullptr;
    }
    if (!indexed_) {
        index_.clear();
        for (size_t i = 0; i < touches_.size(); ++i) index_.emplace(touches_[i].fingerId, i);
        indexed_ = true;
    }
    const auto it = index_.find(finger);
    return it == index_.end() ? nullptr : &touches_[it->second];
}

void Input::clear() {
    touches_.clear();
    indexed_ = false;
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
    indexed_ = false;
    for (auto& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    // Swapped, not copied: both buffers keep their room, so a frame with touches allocates nothing.
    events_.clear();
    events_.swap(carry_);
    events_.insert(events_.end(), queue_.begin(), queue_.end());
    queue_.clear();
    for (const Event& e : events_) {
        Touch* t = find(e.finger);
        // Every touch starts the frame stationary, so Began marks a finger that went down in this frame.
        const bool begun = t && t->phase == TouchPhase::Began;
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
            if (indexed_) index_.emplace(e.finger, touches_.size() - 1);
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
