#pragma once
// A headless world with one scene built by the test, and small touch helpers.
#include <functional>
#include <string>

#include "engine/core/rect_transform.hpp"
#include "engine/core/world.hpp"
#include "engine/gfx/canvas.hpp"

namespace nv::test {

struct GfxScene {
    World world;
    Scene* scene = nullptr;

    explicit GfxScene(const std::function<void(Scene&, World&)>& build, int width = 1080, int height = 1920) {
        world.screen = {width, height};
        world.scenes().registerScene(0, "gfx-test", build);
        scene = world.scenes().loadScene(0);
    }
};

/// A screen canvas node at the top of the scene.
inline Node* makeCanvas(Scene& s, int sortingOrder = 0, std::string name = "Canvas") {
    Node* n = s.createNode(std::move(name));
    n->addComponent<Canvas>(sortingOrder);
    return n;
}

/// A child with a centred rectangle of `size` at `anchoredPosition`.
inline Node* makeRect(Node* parent, std::string name, Vec2 size, Vec2 anchoredPosition = {0, 0}) {
    Node* n = parent->createChild(std::move(name));
    auto* rt = RectTransform::of(n);
    rt->setSizeDelta(size);
    rt->setAnchoredPosition(anchoredPosition);
    return n;
}

/// A finger that goes down at `p`, and in the next frame up at `q`.
inline void tap(World& w, Vec2 p, Vec2 q, int finger = 0) {
    w.input.pushTouch(finger, p, TouchPhase::Began);
    w.step();
    w.input.pushTouch(finger, q, TouchPhase::Ended);
    w.step();
}
inline void tap(World& w, Vec2 p) { tap(w, p, p); }

}  // namespace nv::test
