/*
 * Builds inactive copies of a template node ahead of play and hands them out singly. ready() tops
 * up the waiting list under a holder node; take() moves the last living copy to a new parent, or
 * builds one from the template when none is left.
 */
#include "engine/core/readied_copies.hpp"

#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"

namespace nv {

void ReadiedCopies::ready(World& world, const Node& tpl, Node& holder, size_t count, void (*prepare)(Node&)) {
    // Dead entries would count towards `count`: with 5 wanted and 2 of 5 gone, nothing would be
    // built.
    std::erase_if(waiting_, [](const NodeRef& r) { return !r; });
    waiting_.reserve(count);
    holder.reserveChildren(static_cast<size_t>(holder.childCount()) + count);
    while (waiting_.size() < count) {
        Node* copy = world.instantiate(tpl, &holder);
        copy->setActive(false);
        if (prepare) prepare(*copy);
        waiting_.emplace_back(copy);
    }
    readied_ = true;
}

Node* ReadiedCopies::take(World& world, const Node* tpl, Node* parent, std::string_view what) {
    if (!parent) return nullptr;
    while (!waiting_.empty()) {
        Node* copy = waiting_.back().get();
        waiting_.pop_back();
        if (!copy) continue;  // its holder went with a level reset
        copy->setParent(parent, false);
        return copy;
    }
    if (!tpl) return nullptr;
    if (readied_) {
        logInfo("{}: play needs more than were readied for the level; building more in play", what);
        // Keeps the message to one until ready() runs again.
        readied_ = false;
    }
    Node* copy = world.instantiate(*tpl, parent);
    copy->setActive(false);
    return copy;
}

size_t ReadiedCopies::waiting() const {
    return static_cast<size_t>(
        std::count_if(waiting_.begin(), waiting_.end(), [](const NodeRef& r) { return static_cast<bool>(r); }));
}

}  // namespace nv
