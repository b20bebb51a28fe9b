/*
 * Switches one overlay node on and off and reads the state back from that node, so an absent panel
 * counts as not shown.
 */
#include "screens/level_unavailable_panel.hpp"

#include "engine/core/node.hpp"

namespace nv {

void LevelUnavailablePanel::show() {
    if (Node* p = panel.get()) p->setActive(true);
}

void LevelUnavailablePanel::hide() {
    if (Node* p = panel.get()) p->setActive(false);
}

bool LevelUnavailablePanel::shown() const {
    const Node* p = panel.get();
    return p && p->activeSelf();
}

}  // namespace nv
