#pragma once
// A list of listeners called in the order they were added (button presses,
// value changes). Copies of a widget keep the listeners of the original.
// The list is shared and copied on change, so a call asks nothing of the heap.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace nv {

template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    /// Adds a listener after the existing ones.
    void add(Listener fn) {
        if (!fn) return;
        auto next = listeners_ ? std::make_shared<List>(*listeners_) : std::make_shared<List>();
        next->push_back(std::move(fn));
        listeners_ = std::move(next);
    }
    /// Removes every listener.
    void removeAllListeners() { listeners_.reset(); }
    int listenerCount() const { return listeners_ ? static_cast<int>(listeners_->size()) : 0; }
    /// Calls every listener; a listener may change the list (the change applies to the next call).
    void invoke(Args... args) const {
        // The list as it is now stays alive through the calls, whatever they change.
        const std::shared_ptr<const List> now = listeners_;
        if (!now) return;
        for (const auto& fn : *now) fn(args...);
    }

private:
    using List = std::vector<Listener>;
    std::shared_ptr<const List> listeners_;
};

}  // namespace nv
