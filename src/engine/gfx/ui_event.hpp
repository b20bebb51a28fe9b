#pragma once
// A list of listeners called in the order they were added (button presses,
// value changes). Copies of a widget keep the listeners of the original.
#include <functional>
#include <utility>
#include <vector>

namespace nv {

template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    /// Adds a listener after the existing ones.
    void add(Listener fn) {
        if (fn) listeners_.push_back(std::move(fn));
    }
    /// Removes every listener.
    void removeAllListeners() { listeners_.clear(); }
    int listenerCount() const { return static_cast<int>(listeners_.size()); }
    /// Calls every listener; a listener may change the list (the change applies to the next call).
    void invoke(Args... args) const {
        const auto snapshot = listeners_;
        for (const auto& fn : snapshot) fn(args...);
    }

private:
    std::vector<Listener> listeners_;
};

}  // namespace nv
