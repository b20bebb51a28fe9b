/*
 * Drives the tutorial overlay from the state of the launcher and the aim. start places the parts,
 * subscribes to the launch and begins the timed fades; after that update keeps the overlay on the
 * launch point and freezes the hint at the first touch on level index 0. The launch signal ends it
 * by setting closed_, after which update does nothing.
 */
#include "screens/interactive_guide.hpp"

#include <algorithm>

#include "engine/core/camera.hpp"
#include "engine/core/prefs.hpp"
#include "engine/core/rect_transform.hpp"
#include "engine/core/tween_manager.hpp"
#include "engine/core/world.hpp"
#include "engine/gfx/animation.hpp"
#include "engine/gfx/canvas.hpp"
#include "engine/gfx/image.hpp"
#include "engine/gfx/text.hpp"
#include "engine/gfx/widget_tweens.hpp"
#include "field/aiming.hpp"
#include "field/shoot_sc.hpp"
#include "services/pref_keys.hpp"
#include "services/stored_progress.hpp"

namespace nv {

namespace {
constexpr float kDarkenDelay = 0.3f;
constexpr float kDarkenSeconds = 1.5f;
constexpr float kHintDelay = 0.3f;
constexpr float kHintSeconds = 2.0f;
// The darkness is drawn this many screens across around its spot, so it covers the screen from any launch point.
constexpr float kDarknessScreens = 2.4f;

void stopAnimation(Node* n) {
    if (!n) return;
    if (auto* a = n->getComponent<Animation>()) a->stop();
}
}  // namespace

void interactiveGuide::awake() {
    Node* n = node();
    if (Node* k = n->findInChildren("kararti", true)) kararti = k->getComponent<Image>();
    if (Node* t = n->findInChildren("infoText", true)) infoText = t->getComponent<Text>();
    interactiveElements = n->findInChildren("interactiveElements", true);
    if (Node* e = interactiveElements.get()) {
        aim = e->findInChildren("aim", true);
        finger = e->findInChildren("finger", true);
    }
}

void interactiveGuide::start() {
    followLaunchPoint();
    if (ShootSc* launcher = ShootSc::instance) launcher->signals.volleyLaunched.connect(this, [this] { closeGuide(); });
    startRoutine(startGuide());
}

Routine interactiveGuide::startGuide() {
    if (kararti) kararti->color.a = 0;
    if (infoText) infoText->color.a = 0;
    co_await wait(kDarkenDelay);
    if (kararti) widget_tweens::fade(tweens(), kararti, 1, kDarkenSeconds);
    // The waits add up and the fades are not awaited, so the hint starts 0.6 s in, while the
    // darkening, which runs from 0.3 to 1.8 s, is still going.
    co_await wait(kHintDelay);
    if (infoText) widget_tweens::fade(tweens(), infoText, 1, kHintSeconds);
}

void interactiveGuide::followLaunchPoint() {
    const ShootSc* launcher = ShootSc::instance;
    const Camera* cam = world().mainCamera;
    if (!launcher || !cam) return;
    const Vec3 p = cam->worldToScreenPoint(launcher->node()->position());
    if (Node* e = interactiveElements.get()) e->setPosition({p.x, p.y, 0});
    if (!kararti) return;
    Node* dark = kararti->node();
    dark->setPosition({p.x, p.y, 0});
    const Canvas* canvas = node()->getComponent<Canvas>();
    const float k = canvas ? canvas->scaleFactor() : 1.0f;
    // The size is set in canvas units, so the pixel length is divided by the canvas scale: a 1080
    // by 1920 screen at scale 2 gives 2.4 * 1920 / 2 = 2304.
    const float side = kDarknessScreens * static_cast<float>(std::max(world().screen.width, world().screen.height)) / k;
    RectTransform::of(dark)->setSizeDelta({side, side});
}

void interactiveGuide::update() {
    if (closed_) return;
    followLaunchPoint();
    const Aiming* aiming = Aiming::instance;
    if (aiming && aiming->touching && StoredProgress::activeLevel(prefs()) == 0) aimiSabitle();
}

void interactiveGuide::aimiSabitle() {
    // Once is enough: the finger and the line come to rest on the same aim every time.
    if (fixed_) return;
    fixed_ = true;
    // The loops are stopped before the tweens start, or they could go on moving the same nodes and
    // fight the fixed pose.
    stopAnimation(aim.get());
    stopAnimation(finger.get());
    if (Node* f = finger.get()) tweens().localMoveX(f, kFixedFingerX, kFixSeconds);
    if (Node* a = aim.get()) tweens().localRotate(a, kFixedAimAngle, kFixSeconds);
}

void interactiveGuide::closeGuide() {
    // The nodes are scaled to zero, not deactivated, so a fade from startGuide that is still due
    // runs on without showing anything.
    closed_ = true;
    for (Node* n :
         {aim.get(), finger.get(), kararti ? kararti->node() : nullptr, infoText ? infoText->node() : nullptr})
        if (n) tweens().scale(n, {0, 0, 0}, 0);
}

}  // namespace nv
