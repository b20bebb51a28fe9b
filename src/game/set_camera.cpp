/*
 * Fits the field to the screen's aspect, then lays the interface around it in screen pixels.
 * start() saves the scene's scales and runs the first fit; update() puts those scales back and
 * fits again when the screen's size differs from the fitted one. Within a fit the field is scaled
 * first, then its edge markers are projected to screen points, and the panels, lines, buttons and
 * counters are placed from these.
 */
#include "game/set_camera.hpp"

#include <algorithm>

#include "engine/core/camera.hpp"
#include "engine/core/rect_transform.hpp"
#include "engine/core/world.hpp"
#include "game/set_camera_common.hpp"

namespace nv {

namespace {

// Interface sizes are canvas units; the layout below works in screen pixels.
float pixelsPerUnit(Node* n) {
    // The parent's scale is used, not the node's own, so shrinking the node itself does not change
    // what a canvas unit measures around it.
    const Node* p = n ? n->parent() : nullptr;
    return p ? p->lossyScale().y : 1.0f;
}

float rectHeightPixels(Node* n) {
    if (!n) return 0;
    auto* rt = n->getComponent<RectTransform>();
    return rt ? rt->size().y * n->lossyScale().y : 0;
}

void setHeightPixels(Node* n, float pixels) {
    if (!n) return;
    auto* rt = RectTransform::of(n);
    // Dividing by the parent's scale alone gives the wanted height on screen when the node's own
    // local scale is 1.
    rt->setSize({rt->size().x, pixels / pixelsPerUnit(n)});
}

void setLengthPixels(Node* n, float pixels) {
    if (!n) return;
    auto* rt = RectTransform::of(n);
    rt->setSize({pixels / pixelsPerUnit(n), rt->size().y});
}

}  // namespace

void setCamera::awake() {
    const Screen& s = world().screen;
    // Height over width, so a taller screen gives a larger number; a width of zero counts as 1 to
    // avoid dividing by zero.
    oran = static_cast<float>(s.height) / static_cast<float>(std::max(1, s.width));
    sabitOran = kDesignAspect;
}

void setCamera::start() {
    if (Node* g = gamePlay.get()) gamePlayScale_ = g->localScale();
    if (Node* p = powerUps.get()) powerUpsScale_ = p->localScale();
    if (Node* p = inFlightPanel.get()) inFlightScale_ = p->localScale();
    if (Node* bg = background.get()) backgroundScale_ = bg->localScale();
    setEnvirement();
}

void setCamera::update() {
    const Screen& s = world().screen;
    if (s.width == fittedWidth_ && s.height == fittedHeight_) return;
    oran = static_cast<float>(s.height) / static_cast<float>(std::max(1, s.width));
    // The fit multiplies the current scales, so without this each resize would shrink or stretch
    // on top of the one before.
    restoreDesignScales();
    setEnvirement();
}

void setCamera::restoreDesignScales() {
    if (Node* g = gamePlay.get()) g->setLocalScale(gamePlayScale_);
    if (Node* p = powerUps.get()) p->setLocalScale(powerUpsScale_);
    if (Node* p = inFlightPanel.get()) p->setLocalScale(inFlightScale_);
    if (Node* bg = background.get()) bg->setLocalScale(backgroundScale_);
}

void setCamera::placeBottomBar(float centreX, float under) {
    Node* bar = powerUps.get();
    if (!bar) return;
    // Drawn at the canvas's scale like the rest of the interface, right under the buttons; shrunk only
    // when the screen is too narrow for it or has too little room above the banner's strip.
    const float gap = kBarGap * pixelsPerUnit(bar);
    // Height left between the gap and the reserved strip; it can be negative on a short screen,
    // which the clamp below turns into a scale of zero.
    const float room = under - gap - bottomReserve * pixelsPerUnit(bar);
    const float h = rectHeightPixels(bar);
    auto* rt = bar->getComponent<RectTransform>();
    const float w = rt ? rt->size().x * bar->lossyScale().x : 0;
    float k = 1;
    if (h > 0 && room < h) k = std::max(0.0f, room) / h;
    if (w > 0) k = std::min(k, static_cast<float>(world().screen.width) / w);
    // The bar's middle, with its top kept one gap under the buttons. At one pixel per unit, under
    // 300, reserve 100 and a bar 240 high: room is 180, k is 0.75, y is 190, and the bar spans 280
    // down to 100.
    const float y = under - gap - h * k / 2.0f;
    // The factor and height are measured from the bar alone; the in-flight panel takes both, so
    // the two stay in one place when they swap.
    for (Node* n : {bar, inFlightPanel.get()}) {
        if (!n) continue;
        const Vec3 s = n->localScale();
        n->setLocalScale({s.x * k, s.y * k, s.z});
        n->setPosition({centreX, y, 0});
    }
}

Vec2 setCamera::screenPoint(const NodeRef& n) const {
    Camera* cam = world().mainCamera;
    Node* node = n.get();
    // Without a camera or marker the point is (0, 0), so the layout still runs with that edge at
    // the screen's origin.
    if (!cam || !node) return {};
    return cam->worldToScreenPoint(node->position()).xy();
}

Vec2 setCamera::getUstCizgiPos() const { return screenPoint(ustCizgi); }

// Needs a current `oran` and unfitted scales: call restoreDesignScales() before running it again.
void setCamera::setEnvirement() {
    fittedWidth_ = world().screen.width;
    fittedHeight_ = world().screen.height;
    const float H = static_cast<float>(fittedHeight_);
    const float r = oran / sabitOran;
    // A 1080 x 2340 screen has r of about 1.22, so the field is drawn at about 0.82 of its design
    // scale. Between the threshold and 1 the same division enlarges it slightly.
    if (r > kFitAbove) {
        if (Node* g = gamePlay.get()) {
            const Vec3 s = g->localScale();
            g->setLocalScale({s.x / r, s.y / r, s.z});
        }
    }
    // Only the width follows the aspect, and at every aspect, even where the field keeps its
    // scale.
    if (Node* bg = background.get()) {
        const Vec3 s = bg->localScale();
        bg->setLocalScale({s.x * sabitOran / oran, s.y, s.z});
    }
    const Vec2 A = screenPoint(altCizgi);
    const Vec2 B = screenPoint(ustCizgi);
    const float C = screenPoint(sagCizgi).x;
    const float D = screenPoint(solCizgi).x;
    const float a = A.y, b = B.y;

    if (Node* p = altpanel.get()) {
        setHeightPixels(p, a);
        p->setPosition({p->position().x, a * 0.5f, 0});
    }
    // Fills from the top line to the screen's top: with H 1920 and b 1500 it is 420 high, centred
    // at 1710.
    if (Node* p = ustpanel.get()) {
        setHeightPixels(p, H - b);
        p->setPosition({p->position().x, b + (H - b) * 0.5f, 0});
    }
    if (Node* n = altCizgiScreen.get()) {
        n->setPosition({A.x, a, n->position().z});
        setLengthPixels(n, C - D);
    }
    if (Node* n = ustCizgiScreen.get()) {
        n->setPosition({B.x, b, n->position().z});
        setLengthPixels(n, C - D);
    }
    // The side lines are horizontal pictures turned a quarter: their length is the field's height.
    if (Node* n = sagCizgiScreen.get()) {
        setLengthPixels(n, b - a);
        n->setPosition({C, (a + b) * 0.5f, 0});
    }
    if (Node* n = solCizgiScreen.get()) {
        setLengthPixels(n, b - a);
        n->setPosition({D, (a + b) * 0.5f, 0});
    }
    // The bottom buttons hang under the floor line, low enough that the main ball's count, which hangs
    // under the ball, never hides behind one of them when the ball rests at a wall.
    if (Node* n = altbutonlar.get()) {
        // With a at 400, one pixel per unit and buttons 120 high, the centre is 400 - 48 - 60 =
        // 292 and the lower edge, handed to the bar, is 232.
        n->setPosition({A.x, a - kBallLabelDepth * pixelsPerUnit(n) - rectHeightPixels(n) / 2.0f, 0});
        placeBottomBar(A.x, n->position().y - rectHeightPixels(n) / 2.0f);
    }
    if (Node* n = warning.get()) n->setPosition({A.x, a + kWarningAboveFloor * pixelsPerUnit(n), 0});
    if (Node* n = speedUpBadge.get()) n->setPosition({A.x, a + kSpeedUpAboveFloor * pixelsPerUnit(n), 0});
    // These two offsets follow the screen's height rather than the canvas scale: 95 becomes 118.75
    // pixels at a height of 2400.
    if (Node* n = progressBar.get()) n->setPosition({B.x, b + H * 95.0f / 1920.0f, n->position().z});
    if (Node* n = level.get()) n->setPosition({B.x, b + H * 45.0f / 1920.0f, n->position().z});
    // The counter reads the top line's screen point back from this object, so it must wait until
    // the field is scaled.
    if (setCameraCommon::instance) setCameraCommon::instance->setForInGame();
    if (Node* pause = pauseButton.get()) {
        // The pause button's lower edge rests on the top line, and the other two share its centre
        // height.
        const float y = b + rectHeightPixels(pause) / 2.0f;
        pause->setPosition({pause->position().x, y, 0});
        if (Node* u = unlimitedModeUI.get()) u->setPosition({u->position().x, y, 0});
        if (Node* h = howtoplayButton.get()) h->setPosition({h->position().x, y, 0});
    }
}

}  // namespace nv
