#include "field/shoot_sc.hpp"

#include <algorithm>
#include <string>

#include "engine/core/log.hpp"
#include "engine/core/prefs.hpp"
#include "engine/core/rigidbody_2d.hpp"
#include "engine/core/tween_manager.hpp"
#include "engine/core/world.hpp"
#include "engine/gfx/sprite_renderer.hpp"
#include "engine/gfx/text.hpp"
#include "field/ad_ballscript.hpp"
#include "field/ball_script.hpp"
#include "field/bottomwall_sc.hpp"
#include "services/pref_keys.hpp"

namespace nv {

ShootSc::ShootSc(const ShootSc& o)
    : SceneInstance(o), ballshootCount(o.ballshootCount), ballCountText(o.ballCountText), ballSprites(o.ballSprites),
      ballColors(o.ballColors), ballTemplates(o.ballTemplates), balls(o.balls), bottomwallsc(o.bottomwallsc),
      Waypoints3(o.Waypoints3), countdownBall(o.countdownBall) {}

int ShootSc::currentSkin() const {
    const int skin = prefs().getInt(key::currentBall);
    if (skin < 0 || skin >= static_cast<int>(ballTemplates.size())) return 0;
    return skin;
}

void ShootSc::setBallCountText(int count) {
    if (ballCountText) ballCountText->setText("x" + std::to_string(count));
}

Node* ShootSc::buildBall(int skin) {
    Node* container = balls.get();
    if (ballTemplates.empty() || !container) return nullptr;
    Node* tpl = ballTemplates[static_cast<size_t>(skin)].get();
    if (!tpl) return nullptr;
    Node* ball = world().instantiate(*tpl, container);
    ball->setActive(false);
    return ball;
}

Node* ShootSc::makeBall() {
    const int skin = currentSkin();
    Node* ball = nullptr;
    // A spare of another skin (the skin changed since it was built) is passed over: balls keep their skin.
    while (!ball && spareTaken_ < spares_.size() && spareSkin_ == skin) ball = spares_[spareTaken_++].get();
    if (!ball && readied_ > 0) {
        // Play asked for more balls than the level readied: built now, and said once.
        logInfo("launcher: a volley needs more than the {} balls readied for the level; building more in play",
                readied_);
        readied_ = 0;
    }
    if (!ball) ball = buildBall(skin);
    if (!ball) return nullptr;
    ballList.emplace_back(ball);
    return ball;
}

void ShootSc::prepareCountdownBall() {
    Node* tpl = countdownBall.get();
    if (!tpl || countdown_.get()) return;
    Node* fake = world().instantiate(*tpl, node()->parent(), node()->position());
    fake->setActive(false);
    countdown_ = fake;
}

void ShootSc::keepSpareBalls(int total) {
    const int skin = currentSkin();
    if (spareSkin_ != skin) {
        for (size_t i = spareTaken_; i < spares_.size(); ++i)
            if (Node* b = spares_[i].get()) world().destroyImmediate(b);
        spares_.clear();
        spareTaken_ = 0;
        spareSkin_ = skin;
    }
    // The taken ones are in ballList already.
    if (spareTaken_ == spares_.size()) {
        spares_.clear();
        spareTaken_ = 0;
    }
    const int wanted = total - static_cast<int>(ballList.size()) - spareBalls();
    readied_ = std::max(total, static_cast<int>(ballList.size()) + spareBalls());
    ballList.reserve(static_cast<size_t>(std::max(total, 0)));
    spares_.reserve(spares_.size() + static_cast<size_t>(std::max(wanted, 0)));
    for (int i = 0; i < wanted; ++i)
        if (Node* b = buildBall(skin)) spares_.emplace_back(b);
}

Node* ShootSc::makeCountdownBall() {
    Node* tpl = countdownBall.get();
    if (!tpl) return nullptr;
    // One countdown ball serves every volley: shown again as a fresh copy would be, last among its siblings.
    Node* fake = countdown_.get();
    if (fake && fake->parent() == node()->parent()) {
        fake->setAsLastSibling();
        fake->setPosition(node()->position());
        fake->setActive(true);
        Text* label = fake->getComponentInChildren<Text>(true);
        const Text* original = tpl->getComponentInChildren<Text>(true);
        if (label && original) label->setText(original->text());
    } else {
        fake = world().instantiate(*tpl, node()->parent(), node()->position());
        countdown_ = fake;
    }
    // It stands in for the main ball at the launch point: the same skin, and the bouncing-ball ring when armed.
    auto* mine = getComponent<SpriteRenderer>();
    auto* its = fake->getComponent<SpriteRenderer>();
    if (mine && its) {
        its->sprite = mine->sprite;
        its->color = mine->color;
    }
    Node* ring = node()->child(1);
    if (Node* itsRing = fake->child(1); ring && itsRing) itsRing->setActive(ring->activeSelf());
    return fake;
}

void ShootSc::createBalls() {
    const int skin = currentSkin();
    if (skin < static_cast<int>(ballSprites.size()))
        if (auto* sr = getComponent<SpriteRenderer>()) sr->sprite = ballSprites[static_cast<size_t>(skin)];
    if (skin < static_cast<int>(ballColors.size()))
        if (auto* sr = getComponent<SpriteRenderer>()) sr->color = ballColors[static_cast<size_t>(skin)];
    for (int i = 0; i < ballshootCount; ++i) makeBall();
}

void ShootSc::destroyAllBalls() {
    for (const NodeRef& r : ballList)
        if (Node* b = r.get()) world().destroyImmediate(b);
    ballList.clear();
    for (size_t i = spareTaken_; i < spares_.size(); ++i)
        if (Node* b = spares_[i].get()) world().destroyImmediate(b);
    spares_.clear();
    spareTaken_ = 0;
    readied_ = 0;
}

void ShootSc::resetShootSc() {
    stopAllRoutines();
    volleyInFlight_ = false;
    if (Node* f = fakeBall.get()) world().destroyImmediate(f);
    fakeBall = {};
    if (Node* c = countdown_.get()) world().destroyImmediate(c);
    countdown_ = {};
    destroyAllBalls();
    if (ballCountText) ballCountText->node()->setActive(true);
    const Vec3 lp = node()->localPosition();
    node()->setLocalPosition({0, lp.y, lp.z});
    stopRoutine(holderMove_);
    if (Node* c = balls.get()) c->setLocalPosition(node()->localPosition());
    destroyedcount = 0;
    canShoot = true;
    ballcount = ballshootCount;
    setBallCountText(ballcount);
    if (prefs().getInt(key::sekentop) == 1)
        if (Node* glow = node()->child(1)) glow->setActive(true);
    if (Node* c = balls.get()) c->setPosition(node()->position());
    createBalls();
    ballsdowning = false;
}

void ShootSc::yenitoplarEkle() {
    const int n = std::max(ballcount, ballshootCount) - static_cast<int>(ballList.size());
    for (int i = 0; i < n; ++i) makeBall();
    setBallCountText(ballcount);
}

void ShootSc::launchBalls(Vec2 shootDirection) { startRoutine(launchRoutine(shootDirection)); }

Routine ShootSc::launchRoutine(Vec2 shootDirection) {
    startSpeeder();
    controllCanShoot();
    // The countdown ball stays at the launch point while the main ball moves to the first landing.
    Node* fake = makeCountdownBall();
    fakeBall = fake;
    Text* fakeLabel = fake ? fake->getComponentInChildren<Text>(true) : nullptr;
    if (!canShoot || levelStatus().isgameend) {
        putCountdownAway();
        co_return;
    }
    canShoot = false;
    volleyInFlight_ = true;
    signals.volleyLaunched.emit();
    signals.panelAsked.emit(false);
    // The holder may not have settled on the last landing point yet (it waits for the last balls to
    // be hidden); the balls must leave from where the aim was cast, and a holder moving under flying
    // balls would drag them.
    stopRoutine(holderMove_);
    if (Node* c = balls.get()) {
        tweens().killAll(c);
        c->setPosition(node()->position());
    }
    if (ballCountText) ballCountText->node()->setActive(false);
    if (bottomwallsc) bottomwallsc->ballsHitPosition = {0, 0};
    const Vec2 push = pushAlong(shootDirection);
    const bool bouncing = prefs().getInt(key::sekentop) == 1;
    // Each ball is due 0.05 s of game time after the one before; a frame longer than that (a sped-up
    // game) lets the balls that are due leave together, so the rhythm holds at any speed.
    double due = world().time.time;
    for (int i = 0; i < ballcount && !ballsdowning; ++i) {
        if (fakeBall && fakeLabel) fakeLabel->setText("x" + std::to_string(ballcount - i));
        ++launchedBall;
        Node* ball = i < static_cast<int>(ballList.size()) ? ballList[static_cast<size_t>(i)].get() : nullptr;
        if (!ball) {
            logWarning("ballList elemanı yok veya ballList Count = 0");
            continue;
        }
        if (auto* bs = ball->getComponent<ballScript>()) {
            bs->health = bouncing ? 1 : 0;
            // Also off when not bouncing: a bouncing ball recalled before its floor bounce still shows it.
            if (ball->childCount() > 0) ball->child(ball->childCount() - 1)->setActive(bouncing);
        }
        // A recall switches the ball's first child (its halo) off; it flies with it again.
        if (ball->childCount() > 1) ball->child(0)->setActive(true);
        ball->setLocalPosition({0, 0, 0});
        ball->setActive(true);
        if (auto* rb = ball->getComponent<Rigidbody2D>()) {
            rb->setBodyType(BodyType::Dynamic);
            rb->setVelocity({0, 0});
            rb->addForce(push, ForceMode::Force);
        }
        due += kLaunchInterval;
        // Against the absolute due time rather than a wait per ball, so frame rounding never adds up.
        if (world().time.time + kDueSlack < due)
            co_await until([this, &due] { return world().time.time + kDueSlack >= due; });
    }
    putCountdownAway();
}

void ShootSc::putCountdownAway() {
    Node* f = fakeBall.get();
    fakeBall = {};
    if (f) startRoutine(hideAtFrameEnd(f));
}

Routine ShootSc::hideAtFrameEnd(NodeRef ball) {
    // Where a destroy would have taken it: after this frame is drawn.
    co_await endOfFrame();
    if (Node* b = ball.get(); b && !(fakeBall == ball)) b->setActive(false);
}

Routine ShootSc::gameRunning() {
    co_await waitRealtime(2.0f);
    for (;;) {
        if (!volleyInFlight_ || levelStatus().isgameend) co_return;
        Time& t = world().time;
        if (t.timeScale != 0) {
            ++speedUpSeconds;
            if (speedUpSeconds == 10) {
                t.timeScale = 1.66f;
                signals.speedUpStepped.emit(1);
            } else if (speedUpSeconds == 20) {
                t.timeScale = 3.5f;
                signals.speedUpStepped.emit(2);
            }
        }
        co_await waitRealtime(1.0f);
    }
}

void ShootSc::startSpeeder() {
    // A volley launched within a second of the last one ending would otherwise count with two routines.
    stopRoutine(speeder_);
    speedUpSeconds = 0;
    speeder_ = startRoutine(gameRunning());
}

void ShootSc::controllCanShoot() { startRoutine(controllCanShootRoutine()); }

Routine ShootSc::controllCanShootRoutine() {
    const LevelStatus level = levelStatus();
    if (destroyedcount != ballcount || level.isgameend) co_return;
    const Vec2 hit = bottomwallsc ? bottomwallsc->ballsHitPosition : Vec2{};
    if (hit == Vec2{0, 0} || level.geriAlindi) {
        if (Node* c = balls.get()) {
            homingTo_ = node()->position();
            homingTo_.x = c->position().x;
            homing_ = tweens().moveX(node(), c->position().x, 0.6f);
        }
    } else {
        homingTo_ = {hit.x, hit.y, 0};
        homing_ = tweens().move(node(), homingTo_, 0.6f);
        stopRoutine(holderMove_);
        holderMove_ = startRoutine(settleHolder(homingTo_));
    }
    yenitoplarEkle();
    ballsdowning = false;
    volleyInFlight_ = false;
    world().time.timeScale = 1;
    signals.volleyButtonsAsked.emit(false);
    launchedBall = 0;
    destroyedcount = 0;
    signals.volleyHome.emit();
    co_await waitRealtime(0.5f);
    signals.panelAsked.emit(true);
    signals.volleyButtonsAsked.emit(true);
    canShoot = true;
    signals.volleyOver.emit();
}

Routine ShootSc::settleHolder(Vec3 to) {
    // The last balls of a volley are still shown as they slide home or gather after a recall, and the
    // holder carries them: moved under them it would drag them sideways, through a side wall.
    co_await until([this] { return !ballShown(); });
    if (Node* c = balls.get()) c->setPosition(to);
}

bool ShootSc::ballShown() const {
    for (const NodeRef& r : ballList)
        if (const Node* b = r.get(); b && b->activeSelf()) return true;
    return false;
}

void ShootSc::ballDowsFunction() { startRoutine(ballsDows()); }

Routine ShootSc::ballsDows() {
    ballsdowning = true;
    if (ballCountText) ballCountText->node()->setActive(true);
    signals.volleyButtonsAsked.emit(false);
    std::vector<ballScript*>& flying = recalled_;
    flying.clear();
    for (const NodeRef& r : ballList) {
        Node* b = r.get();
        if (!b || !b->activeSelf()) continue;
        if (auto* bs = b->getComponent<ballScript>()) {
            flying.push_back(bs);
            ++destroyedcount;
        }
    }
    const Vec2 hit = bottomwallsc ? bottomwallsc->ballsHitPosition : Vec2{};
    signals.ballsRecalled.emit(flying, hit, node()->position().xy());
    setBallCountText(ballshootCount);
    co_await waitRealtime(0.6f);
    signals.volleyButtonsAsked.emit(true);
    destroyedcount = ballcount;
    controllCanShoot();
    co_await waitRealtime(0.5f);
    signals.panelAsked.emit(true);
}

void ShootSc::launchBalls2(Vec2 shootDirection) {
    (void)shootDirection;
    startRoutine(waypointLaunch());
}

Routine ShootSc::waypointLaunch() {
    speedUpSeconds = 0;
    controllCanShoot();
    if (!canShoot || levelStatus().isgameend) {
        putCountdownAway();
        co_return;
    }
    canShoot = false;
    if (ballCountText) ballCountText->node()->setActive(false);
    if (bottomwallsc) bottomwallsc->ballsHitPosition = {0, 0};
    for (int i = 0; i < ballcount && !ballsdowning; ++i) {
        ++launchedBall;
        Node* ball = i < static_cast<int>(ballList.size()) ? ballList[static_cast<size_t>(i)].get() : nullptr;
        if (!ball) {
            logWarning("ballList elemanı yok veya ballList Count = 0");
            continue;
        }
        auto* waypoints = ball->getComponent<adBallscript>();
        if (!waypoints) {
            // A ball that only flies would sit still at the launch point.
            logWarning("ball {} of the pool is not a waypoint ball; it stays at the launch point", i);
            continue;
        }
        ball->setLocalPosition({0, 0, 0});
        ball->setActive(true);
        waypoints->startMove();
        co_await wait(adBallscript::kStepSeconds);
    }
    putCountdownAway();
}

void ShootSc::stopMove() {
    for (int i = 0; i < ballcount && i < static_cast<int>(ballList.size()); ++i) {
        logInfo("stopping");
        Node* b = ballList[static_cast<size_t>(i)].get();
        if (!b) continue;
        if (auto* waypoints = b->getComponent<adBallscript>())
            waypoints->stopMove();
        else
            tweens().killAll(b);
    }
}

Vec2 ShootSc::pushAlong(Vec2 direction) const {
    const Node* field = node()->parent();
    const float scale = field ? field->lossyScale().x / kDesignFieldScale : 1.0f;
    return direction.normalized() * (kPush * scale);
}

Vec3 ShootSc::launchPoint() const {
    if (!homing_.isActive()) return node()->localPosition();
    const Node* parent = node()->parent();
    return parent ? parent->inverseTransformPoint(homingTo_) : homingTo_;
}

void ShootSc::placeAt(Vec3 local) {
    homing_.kill(false);
    tweens().killAll(node());
    node()->setLocalPosition(local);
    stopRoutine(holderMove_);
    if (Node* c = balls.get()) {
        tweens().killAll(c);
        c->setLocalPosition(local);
    }
}

LevelStatus ShootSc::levelStatus() {
    LevelStatus status;
    signals.statusAsked.emit(status);
    return status;
}

}  // namespace nv
