/*
 * Moves one node between three places. The play and overlay places are worked out from the current
 * screen size on each call, while the menu place is the position start() saved. setCamera calls
 * setForInGame() during each fit, after scaling the field, because the height comes from its top
 * line.
 */
#include "game/set_camera_common.hpp"

#include "engine/core/rect_transform.hpp"
#include "engine/core/world.hpp"
#include "game/set_camera.hpp"

namespace nv {

void setCameraCommon::start() {
    if (Node* r = ruby.get()) rubysFirstPosition = r->position().xy();
}

namespace {
// The 80 design pixels are the counter's margin: its right edge, whatever its pivot, so it is never cut off.
float rightEdgeX(Node* r, float W) {
    float rightOfPivot = 0;
    if (auto* rt = r->getComponent<RectTransform>())
        rightOfPivot = (1.0f - rt->pivot().x) * rt->size().x * r->lossyScale().x;
    // A position places the pivot, so the part right of it is taken off too. On a 1080 wide
    // screen, a counter 200 wide with a centred pivot goes to 1080 - 80 - 100 = 900, its edge at
    // 1000.
    return W - W / 1080.0f * 80.0f - rightOfPivot;
}
}  // namespace

void setCameraCommon::setForInGame() {
    if (!setCamera::instance) return;
    Node* r = ruby.get();
    if (!r) return;
    const float W = static_cast<float>(world().screen.width);
    const float H = static_cast<float>(world().screen.height);
    const float y = setCamera::instance->getUstCizgiPos().y;
    r->setPosition({rightEdgeX(r, W), y + H * 75.0f / 1920.0f, 0});
}

void setCameraCommon::setAboveScreens() {
    Node* r = ruby.get();
    if (!r) return;
    const float W = static_cast<float>(world().screen.width);
    const float H = static_cast<float>(world().screen.height);
    r->setPosition({rightEdgeX(r, W), H - H * 90.0f / 1920.0f, 0});
}

void setCameraCommon::setForOutGame() {
    if (Node* r = ruby.get()) r->setPosition({rubysFirstPosition.x, rubysFirstPosition.y, 0});
}

}  // namespace nv
