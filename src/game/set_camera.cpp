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
    oran = static_cast<float>(s.height) / static_cast<float>(std::max(1, s.width));
    sabitOran = kDesignAspect;
}

void setCamera::start() {
    if (Node* g = gamePlay.get()) gamePlayScale_ = g->localScale();
    if (Node* p = powerUps.get()) powerUpsScale_ = p->localScale();
    if (Node* bg = background.get()) backgroundScale_ = bg->localScale();
    setEnvirement();
}

void setCamera::update() {
    const Screen& s = world().screen;
    if (s.width == fittedWidth_ && s.height == fittedHeight_) return;
    oran = static_cast<float>(s.height) / static_cast<float>(std::max(1, s.width));
    restoreDesignScales();
    setEnvirement();
}

void setCamera::restoreDesignScales() {
    if (Node* g = gamePlay.get()) g->setLocalScale(gamePlayScale_);
    if (Node* p = powerUps.get()) p->setLocalScale(powerUpsScale_);
    if (Node* bg = background.get()) bg->setLocalScale(backgroundScale_);
}

Vec2 setCamera::screenPoint(const NodeRef& n) const {
    Camera* cam = world().mainCamera;
    Node* node = n.get();
    if (!cam || !node) return {};
    return cam->worldToScreenPoint(node->position()).xy();
}

Vec2 setCamera::getUstCizgiPos() const { return screenPoint(ustCizgi); }

void setCamera::setEnvirement() {
    fittedWidth_ = world().screen.width;
    fittedHeight_ = world().screen.height;
    const float W = static_cast<float>(fittedWidth_);
    const float H = static_cast<float>(fittedHeight_);
    const float r = oran / sabitOran;
    if (r > kFitAbove) {
        if (Node* g = gamePlay.get()) {
            const Vec3 s = g->localScale();
            g->setLocalScale({s.x / r, s.y / r, s.z});
        }
    }
    // The bar is drawn W / 1080 screen pixels per design pixel on phones and one on wider screens.
    // The canvas scales its children already, so only what it leaves out goes into the bar's own scale.
    if (Node* p = powerUps.get()) {
        const Node* canvas = p->parent();
        const float drawn = canvas && canvas->lossyScale().x > 0 ? canvas->lossyScale().x : 1.0f;
        const float perDesignPixel = r > kFitAbove ? W / 1080.0f : 1.0f;
        const float k = p->localScale().x * perDesignPixel / drawn;
        p->setLocalScale({k, k, 1});
    }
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
    if (Node* n = altbutonlar.get()) n->setPosition({A.x, a - rectHeightPixels(n) / 2.0f, 0});
    if (Node* n = progressBar.get()) n->setPosition({B.x, b + H * 95.0f / 1920.0f, n->position().z});
    if (Node* n = level.get()) n->setPosition({B.x, b + H * 45.0f / 1920.0f, n->position().z});
    if (setCameraCommon::instance) setCameraCommon::instance->setForInGame();
    if (Node* pause = pauseButton.get()) {
        const float y = b + rectHeightPixels(pause) / 2.0f;
        pause->setPosition({pause->position().x, y, 0});
        if (Node* u = unlimitedModeUI.get()) u->setPosition({u->position().x, y, 0});
        if (Node* h = howtoplayButton.get()) h->setPosition({h->position().x, y, 0});
    }
}

}  // namespace nv
