#pragma once
// Signals: how a lower layer tells the layers above it what happened without
// knowing them. A listener belongs to a behaviour and ends with it, so nothing
// is left calling into a destroyed object; emitting allocates nothing.
//   Signal<Node*> brickBroken;
//   brickBroken.connect(this, [this](Node* b) { destroyBox(b); });  // in the listener
//   brickBroken.emit(node());                                         // in the emitter
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/node_ref.hpp"

namespace nv {

template <class... Args>
class Signal {
public:
    using Call = std::function<void(Args...)>;

    Signal() = default;
    // A copy would hand the original's listeners to an object they never asked to hear.
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    /// Calls `call` on every emit for as long as `owner` lives, after the listeners connected before it.
    /// Connected during an emit, it hears the next emit, not the one under way.
    void connect(Behaviour* owner, Call call) {
        if (!owner || !call) return;
        (emitting_ > 0 ? added_ : listeners_).push_back({Handle<Behaviour>(owner), owner, std::move(call), true});
    }

    /// Ends every listener of `owner`; safe from inside a listener, its own included.
    void disconnect(const Behaviour* owner) {
        for (auto* list : {&listeners_, &added_})
            for (Listener& l : *list)
                if (l.owner == owner) l.live = false;
        compact();
    }

    /// Calls every live listener in the order they connected. A listener must not destroy the
    /// signal's own object (queue that instead, as for every contact callback).
    void emit(Args... args) {
        ++emitting_;
        // By index: a listener can start a nested emit; nothing is added or removed until all end.
        for (size_t i = 0; i < listeners_.size(); ++i) {
            Listener& l = listeners_[i];
            if (!l.live) continue;
            if (!l.alive.get()) {
                l.live = false;
                continue;
            }
            l.call(args...);
        }
        --emitting_;
        compact();
    }

    /// Listeners whose owner still lives.
    int listenerCount() const {
        int n = 0;
        for (const auto* list : {&listeners_, &added_})
            for (const Listener& l : *list)
                if (l.live && l.alive.get()) ++n;
        return n;
    }

private:
    struct Listener {
        Handle<Behaviour> alive;  // weak: null once the owner or its node is gone
        const Behaviour* owner;   // for disconnect only; never called through
        Call call;
        bool live;
    };

    void compact() {
        if (emitting_ > 0) return;
        std::erase_if(listeners_, [](const Listener& l) { return !l.live; });
        for (Listener& l : added_)
            if (l.live) listeners_.push_back(std::move(l));
        added_.clear();
    }

    std::vector<Listener> listeners_;
    std::vector<Listener> added_;  // connected during an emit
    int emitting_ = 0;
};

}  // namespace nv
