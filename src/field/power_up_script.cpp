/*
 * Keeps the bar's buttons in step with the saved stock and the fixed prices, and runs the timed
 * effects of arming a power-up and converting a brick. Prices are written in awake, then start
 * shows the stock, keeps the price labels and builds the little balls. Labels and rings are
 * reached through button(), which gives null for an unset node or one without the component, so an
 * absent button is skipped. The effects run as routines over several frames, so they hold NodeRefs
 * and look each node up again after a wait.
 */
#include "field/power_up_script.hpp"

#include "engine/core/camera.hpp"
#include "engine/core/prefs.hpp"
#include "engine/core/tween_manager.hpp"
#include "engine/core/world.hpp"
#include "engine/gfx/text.hpp"
#include "field/power_up_button.hpp"
#include "services/pref_keys.hpp"

namespace nv {

// Only the node references are copied. Prices, armed flags, price labels, little balls and readied
// fires start at their defaults, and the copy's own awake and start fill in the prices, labels and
// little balls.
powerUpScript::powerUpScript(const powerUpScript& o)
    : SceneInstance(o), alttanSil(o.alttanSil), patlayanTop(o.patlayanTop), sekenTop(o.sekenTop),
      moreBalls(o.moreBalls), fakeBallForMoreBalls(o.fakeBallForMoreBalls), fireBall(o.fireBall) {}

void powerUpScript::awake() {
    // Prices before anything can be pressed or asked: the level's first frame may read them.
    setPrices();
}

void powerUpScript::start() {
    controllCounts();
    for (size_t i = 0; i < alttanSil.size(); ++i)
        if (PowerUpButton* b = button(alttanSil[i])) alttansilPriceText[i] = b->priceText();
    if (PowerUpButton* b = button(patlayanTop)) patlayanTopPriceText = b->priceText();
    if (PowerUpButton* b = button(moreBalls)) moreBallsPriceText = b->priceText();
    if (PowerUpButton* b = button(sekenTop)) sekenTopPriceText = b->priceText();
    setPrices();
    prepareLittleBalls();
}

void powerUpScript::prepareLittleBalls() {
    Node* from = moreBalls.get();
    Node* tpl = fakeBallForMoreBalls.get();
    if (!from || !tpl) return;
    littleBalls_.reserve(kLittleBalls);
    // Counts slots, not living balls: a second call adds nothing once there are ten, and a slot
    // whose ball has been destroyed is left for littleBall to refill.
    while (littleBalls_.size() < kLittleBalls) {
        Node* ball = world().instantiate(*tpl, from, from->position());
        ball->name = "fakeBall";
        ball->setActive(false);
        littleBalls_.emplace_back(ball);
    }
}

// Gives null when the button or the template is gone, which ends the throw. A reused ball still
// has the place and scale its last flight left, so both are reset before it is shown.
Node* powerUpScript::littleBall(size_t i) {
    Node* from = moreBalls.get();
    Node* tpl = fakeBallForMoreBalls.get();
    if (!from || !tpl) return nullptr;
    Node* ball = i < littleBalls_.size() ? littleBalls_[i].get() : nullptr;
    if (!ball) {
        ball = world().instantiate(*tpl, from, from->position());
        ball->name = "fakeBall";
        if (i < littleBalls_.size()) littleBalls_[i] = ball;
    }
    // As a fresh copy would be: at the button, over its other children, at its own size.
    ball->setAsLastSibling();
    ball->setPosition(from->position());
    if (Node* look = ball->child(0)) look->setLocalScale({1, 1, 1});
    ball->setActive(true);
    return ball;
}

PowerUpButton* powerUpScript::button(const NodeRef& node) const {
    Node* n = node.get();
    return n ? n->getComponent<PowerUpButton>() : nullptr;
}

// Buttons that cannot be found are left out, so the list may hold fewer than five and an index
// does not identify a kind.
std::vector<PowerUpButton*> powerUpScript::buttons() const {
    std::vector<PowerUpButton*> out;
    for (const NodeRef* r : {&alttanSil[0], &alttanSil[1], &patlayanTop, &sekenTop, &moreBalls})
        if (PowerUpButton* b = button(*r)) out.push_back(b);
    return out;
}

void powerUpScript::controllCounts() {
    const Prefs& p = prefs();
    const int clear = p.getInt(key::alttanSilStock);
    for (const NodeRef& r : alttanSil)
        if (PowerUpButton* b = button(r)) b->showStock(clear);
    if (PowerUpButton* b = button(patlayanTop)) b->showStock(p.getInt(key::patlayanTopStock));
    if (PowerUpButton* b = button(sekenTop)) b->showStock(p.getInt(key::sekenTopStock));
    if (PowerUpButton* b = button(moreBalls)) b->showStock(p.getInt(key::moreBallsStock));
}

int powerUpScript::defaultPrice(PowerUp kind) {
    switch (kind) {
        case PowerUp::alttanSil:
            return 100;
        case PowerUp::patlayanTop:
            return 75;
        case PowerUp::sekenTop:
            return 75;
        case PowerUp::moreBalls:
            return 150;
        case PowerUp::geriAl:
            return 75;
    }
    return 0;
}

void powerUpScript::setPrices() {
    alttansilPrice = defaultPrice(PowerUp::alttanSil);
    rewindPrice = defaultPrice(PowerUp::geriAl);
    patlayantopPrice = defaultPrice(PowerUp::patlayanTop);
    moreBallsPrice = defaultPrice(PowerUp::moreBalls);
    sekenTopPrice = defaultPrice(PowerUp::sekenTop);
    for (const NodeRef& r : alttanSil)
        if (PowerUpButton* b = button(r)) b->setPrice(alttansilPrice);
    if (PowerUpButton* b = button(patlayanTop)) b->setPrice(patlayantopPrice);
    if (PowerUpButton* b = button(moreBalls)) b->setPrice(moreBallsPrice);
    if (PowerUpButton* b = button(sekenTop)) b->setPrice(sekenTopPrice);
}

// Reads the stored prices, so it gives 0 for every kind until setPrices has run.
int powerUpScript::price(PowerUp kind) const {
    switch (kind) {
        case PowerUp::alttanSil:
            return alttansilPrice;
        case PowerUp::patlayanTop:
            return patlayantopPrice;
        case PowerUp::sekenTop:
            return sekenTopPrice;
        case PowerUp::moreBalls:
            return moreBallsPrice;
        case PowerUp::geriAl:
            return rewindPrice;
    }
    return 0;
}

Node* powerUpScript::ringOf(const NodeRef& node) const {
    PowerUpButton* b = button(node);
    return b ? b->glowRing() : nullptr;
}

void powerUpScript::glow(Node* ring) {
    if (!ring) return;
    TweenManager& tw = ring->world()->tweens();
    // One spin at a time: a ring armed again does not turn faster.
    tw.killAll(ring);
    // Must follow killAll, or a grow tween still running would overwrite the zero scale. The ring
    // then grows from 0 to 0.7 in 0.15 s.
    ring->setLocalScale({0, 0, 1});
    tw.scale(ring, {kRingScale, kRingScale, 1}, kRingGrowSeconds);
    ring->setActive(true);
    // Relative and incremental: each loop starts where the last one ended, 0 to 90, then 90 to
    // 180, so a full turn takes 10 s without snapping back. The loops have no end, so closeGlow
    // has to kill the tween.
    tw.localRotate(ring, 90.0f, kRingQuarterTurnSeconds)
        .setRelative()
        .setEase(Ease::Linear)
        .setLoops(-1, LoopType::Incremental);
}

void powerUpScript::closeGlow(Node* ring) {
    if (!ring) return;
    ring->world()->tweens().killAll(ring);
    ring->setLocalScale({0, 0, 1});
    ring->setActive(false);
}

// The flag is set even if the ring or `mainBall` is missing; without `mainBall` the throw ends
// before its first ball.
void powerUpScript::glowMoreBalls(Node* mainBall) {
    glow(ringOf(moreBalls));
    isMoreBallsAktif = true;
    startRoutine(throwLittleBalls(mainBall));
}

void powerUpScript::closeglowMoreBalls() {
    closeGlow(ringOf(moreBalls));
    isMoreBallsAktif = false;
}

void powerUpScript::glowSekenTop() {
    glow(ringOf(sekenTop));
    isSekenTopAktif = true;
}

void powerUpScript::closeglowSekenTop() {
    closeGlow(ringOf(sekenTop));
    isSekenTopAktif = false;
}

void powerUpScript::closeGlows() {
    closeglowMoreBalls();
    closeglowSekenTop();
}

Routine powerUpScript::throwLittleBalls(NodeRef mainBall) {
    // Each ball is put away when the next one leaves, also when the routine is stopped half-way.
    struct PutAway {
        NodeRef ball;
        ~PutAway() {
            if (Node* b = ball.get()) b->setActive(false);
        }
    } shown;
    for (int i = 0; i < kLittleBalls; ++i) {
        // Looked up for every ball, so each one aims at where the main ball is now, and the throw
        // stops if it has been destroyed. Ten balls at 0.1 s each take about one real second.
        Node* target = mainBall.get();
        Camera* camera = world().mainCamera;
        Node* ball = target && camera ? littleBall(static_cast<size_t>(i)) : nullptr;
        if (!ball) co_return;
        shown.ball = ball;
        // The little balls are interface pictures placed in screen coordinates, while the main
        // ball stands in the world, so its position is converted first.
        const Vec3 to = camera->worldToScreenPoint(target->position());
        tweens().jump(ball, {to.x, to.y, 0}, kLittleBallJump, 1, kLittleBallInterval);
        co_await waitRealtime(kLittleBallInterval);
        if (Node* b = shown.ball.get()) {
            // The jump may not have finished when the wait ends; left running, it could still move
            // the ball after it is hidden or reused.
            tweens().killAll(b);
            b->setActive(false);
        }
        shown.ball = {};
    }
}

void powerUpScript::readyFires(Node& holder, size_t count) {
    if (const Node* tpl = fireBall.get()) fires_.ready(world(), *tpl, holder, count);
}

void powerUpScript::patlayanKutuAnimasyon(Node* patlayanKutu, Node* normalKutu) {
    if (!patlayanKutu || !normalKutu) return;
    // Visibility is read now and compared a frame later in swap, which is how a brick broken in
    // between is noticed.
    startRoutine(swap(patlayanKutu, normalKutu, normalKutu->activeInHierarchy()));
}

Routine powerUpScript::swap(NodeRef patlayanKutu, NodeRef normalKutu, bool shown) {
    co_await nextFrame();
    Node* fresh = patlayanKutu.get();
    Node* old = normalKutu.get();
    if (!fresh) co_return;
    // A ball broke the old brick in the frame between: it stays broken, and its stand-in goes too.
    if (!old || old->activeInHierarchy() != shown) {
        signals.replacedBrickBroken.emit(fresh);
        co_return;
    }
    if (Node* tpl = fireBall.get(); tpl && shown) {
        if (Node* fire = fires_.take(world(), tpl, old->parent(), "the swap's fire")) {
            fire->setPosition(old->position());
            fire->setActive(true);
            world().destroy(fire, kFireSeconds);
        }
    }
    fresh->setPosition(old->position());
    fresh->setActive(shown);
    // Comes last because the listener breaks `old`, whose position and parent are needed by the
    // steps above.
    signals.replacedBrickBroken.emit(old);
}

}  // namespace nv
