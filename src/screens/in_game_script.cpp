#include "screens/in_game_script.hpp"

#include "engine/core/tween_manager.hpp"
#include "engine/core/world.hpp"

namespace nv {

void InGameScript::startLevelFunc() {
    for (auto& r : levelElements)
        if (Node* n = r.get()) n->setActive(true);
    for (auto& r : unlimitedElements)
        if (Node* n = r.get()) n->setActive(false);
}

void InGameScript::startUnlimitedFunc() {
    for (auto& r : unlimitedElements)
        if (Node* n = r.get()) n->setActive(true);
    for (auto& r : levelElements)
        if (Node* n = r.get()) n->setActive(false);
}

void InGameScript::speedUpInGame() {
    if (speedUpGO) startRoutine(badge(speedUpGO));
}

void InGameScript::rewingInGame() {
    if (rewindGO) startRoutine(badge(rewindGO));
}

Routine InGameScript::badge(NodeRef go) {
    Node* n = go.get();
    if (!n) co_return;
    n->setActive(true);
    n->setLocalScale({0.6f, 0.6f, 1});
    tweens().scale(n, {1, 1, 1}, 0.3f).setEase(Ease::OutBack).setRealtime(true);
    co_await waitRealtime(1.2f);
    if (Node* again = go.get()) again->setActive(false);
}

}  // namespace nv
