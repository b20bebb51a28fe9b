#pragma once
// Copies of one template built ahead and kept hidden, so that play takes one
// instead of building it: a copy is made as instantiate makes it (awake and
// enabled under an active holder) and then hidden, as play would hide a fresh
// one. Taking moves it, still hidden, under its parent with the template's
// local transform, as instantiate would place it. Past what was readied, copies
// are built in play and that is said once in the log.
#include <cstddef>
#include <string_view>
#include <vector>

#include "engine/core/node_ref.hpp"

namespace nv {

class Node;
class World;

class ReadiedCopies {
public:
    /// Builds copies of `tpl` under `holder` (an active node) until `count` wait; `prepare`, when given, makes
    /// room in each new copy for what play will set on it.
    void ready(World& world, const Node& tpl, Node& holder, size_t count, void (*prepare)(Node&) = nullptr);
    /// A waiting copy moved under `parent`, hidden; past the readied ones a new copy, built as instantiate
    /// builds it and then hidden, with one log line naming `what`. Null without a template or parent.
    Node* take(World& world, const Node* tpl, Node* parent, std::string_view what);
    /// Copies waiting to be taken.
    size_t waiting() const;

private:
    std::vector<NodeRef> waiting_;
    bool readied_ = false;  // ready() ran and play has not yet gone past it
};

}  // namespace nv
