/*
 * Shows bricks breaking and explosion lines striking, working on lists and templates that the game
 * controller holds. buildPools has to run before playPooled or popUp can show anything: it fills
 * the idle particles and the pop-up texts that those two then take in turn. Pooled and one-off
 * particles both end in play(), which colours, places and starts them. explosiveAnimation stands
 * apart as a routine that runs over several waits and looks its line up again after the last one.
 */
#include "game/break_effects.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "engine/core/box_collider_2d.hpp"
#include "engine/core/log.hpp"
#include "engine/core/tween_manager.hpp"
#include "engine/core/world.hpp"
#include "engine/gfx/particle_system.hpp"
#include "engine/gfx/sprite_renderer.hpp"
#include "engine/gfx/text.hpp"
#include "field/boxes_script.hpp"
#include "game/game_controller.hpp"

namespace nv {

namespace {

// An explosion line's colliders, held in the routine's frame: a line has one, the room is for a few.
constexpr size_t kLineColliders = 8;
// `found` counts every collider met and can exceed the array's size; slots never filled stay empty
// handles, which the loops over `held` skip.
struct LineColliders {
    std::array<Handle<BoxCollider2D>, kLineColliders> held{};
    size_t found = 0;
};

// Walks the node first and then its children, depth first, so if there are too many colliders the
// ones nearest the root are kept.
void collectColliders(const Node& n, LineColliders& out) {
    for (const auto& b : n.behaviours())
        if (auto* c = dynamic_cast<BoxCollider2D*>(b.get())) {
            // Past the last slot a collider is only counted, which lets the caller report how many
            // were left out.
            if (out.found < kLineColliders) out.held[out.found] = c;
            ++out.found;
        }
    for (int i = 0; i < n.childCount(); ++i) collectColliders(*n.child(i), out);
}

}  // namespace

// Without a particles parent in the scene, effects hang under the controller's own node.
Node* BreakEffects::effectsParent() const {
    return game_.particlesParent.get() ? game_.particlesParent.get() : game_.node();
}

// The particle and pop-up templates are each optional: a missing one leaves its pool empty, and
// playPooled or popUp then shows nothing.
void BreakEffects::buildPools() const {
    World& world = game_.world();
    Node* parent = effectsParent();
    for (int i = 0; i < GameController::kPoolSize; ++i) {
        Node* effect = game_.particle.get() ? world.instantiate(*game_.particle.get(), parent) : nullptr;
        Node* popup = game_.pointText.get() ? world.instantiate(*game_.pointText.get(), parent) : nullptr;
        // The text sits on the pop-up's first child; popUp() relies on this when it takes the
        // text's parent as the node to switch and move.
        if (popup && popup->child(0))
            if (auto* t = popup->child(0)->getComponent<Text>()) game_.pointList.push_back(t);
        if (effect) {
            // Room for the break colours play() sets, so a pooled effect's first break asks nothing of the heap.
            if (auto* ps = effect->getComponent<ParticleSystem>()) ps->colorOverLifetime.reserve(2, 2);
            game_.closeParticles.emplace_back(effect);
            effect->setActive(false);
            effect->setLocalScale({kParticleScale, kParticleScale, 1});
        }
        if (popup) popup->setActive(false);
    }
}

// Fills the same store that playOneOff takes from; without a particle template there is nothing to
// ready.
void BreakEffects::readyOneOffs(size_t count) const {
    if (const Node* tpl = game_.particle.get())
        game_.powerUpCopies().replacedBreaks.ready(game_.world(), *tpl, *game_.readiedHolder(), count, [](Node& e) {
            // Room for the break colours play() sets.
            if (auto* ps = e.getComponent<ParticleSystem>()) ps->colorOverLifetime.reserve(2, 2);
        });
}

// Keeps one effect in use and the rest queued. With nine, the first break takes effect 1 and
// leaves eight idle; the second puts 1 at the back and takes 2, so 1 comes round again at the
// tenth break. A returned effect is not switched off here, which leaves its particles time to
// finish.
void BreakEffects::playPooled(Vec3 at) const {
    std::vector<NodeRef>& idle = game_.closeParticles;
    std::vector<NodeRef>& inUse = game_.openParticles;
    if (idle.size() <= 8 && !inUse.empty()) {
        idle.push_back(inUse.back());
        inUse.pop_back();
    }
    if (idle.empty()) return;
    NodeRef effect = idle.front();
    idle.erase(idle.begin());
    // An effect whose node is gone has already left the idle list and is not put in use, so it
    // drops out of the pool.
    if (Node* e = effect.get()) {
        e->setActive(true);
        inUse.push_back(effect);
        play(e, at, false);
    }
}

void BreakEffects::popUp(Vec3 at, int points) const {
    if (!game_.pointList.empty()) {
        const auto n = static_cast<int>(game_.pointList.size());
        // The running count picks the text: with nine texts, count 11 gives index 2.
        Text* t = game_.pointList[static_cast<size_t>(game_.destroyedBoxCount % n)];
        // Off and on again restarts the pop-up's own animation.
        Node* holder = t->node()->parent();
        if (holder) holder->setActive(false);
        if (holder) holder->setActive(true);
        t->setText(std::to_string(points));
        if (holder) holder->setPosition(at);
    }
    // Counts even when there is no text to show.
    ++game_.destroyedBoxCount;
}

void BreakEffects::playOneOff(Vec3 at) const {
    Node* tpl = game_.particle.get();
    if (!tpl) return;
    World& world = game_.world();
    Node* effect = game_.powerUpCopies().replacedBreaks.take(world, tpl, effectsParent(), "break effects");
    if (!effect) return;
    effect->name = "kırılan kutu";
    effect->setActive(true);
    effect->setLocalScale({kParticleScale, kParticleScale, 1});
    // Only schedules the end, so the effect can still be started below; it never joins the pool
    // lists.
    world.destroy(effect, 3.0f);
    play(effect, at, true);
}

// Works in separate passes: collect, copy, hide, break. The brick list is no longer being walked
// when destroyAllBoxes runs, so a change to it there cannot upset a loop here.
void BreakEffects::breakUpVisibleBricks() const {
    boxesScript* bs = boxesScript::instance;
    if (!bs) return;
    std::vector<Node*> originals;
    for (const NodeRef& r : bs->boxes) {
        Node* n = r.get();
        // A dead entry ends the walk just as a hidden brick does, so bricks listed after it are
        // left alone.
        if (!n || !n->activeSelf()) break;
        originals.push_back(n);
    }
    if (originals.empty()) return;
    World& world = game_.world();
    std::vector<Node*> copies;
    for (Node* n : originals) copies.push_back(world.instantiate(*n, n->parent(), n->position()));
    for (Node* n : originals) n->setActive(false);
    for (Node* c : copies) game_.destroyAllBoxes(c);
}

void BreakEffects::play(Node* effect, Vec3 at, bool fading) const {
    auto* ps = effect->getComponent<ParticleSystem>();
    // Both sides are lists held elsewhere: a copy of the palette at every break would ask the heap each time.
    static const std::vector<Color> kNoPalette;
    const std::vector<Color>& palette = boxesScript::instance ? boxesScript::instance->glowColor : kNoPalette;
    // The break colours are the first 24 of the glow palette.
    const int n = std::min<int>(24, static_cast<int>(palette.size()));
    // White stands in when there is no brick field or its palette is empty.
    const Color c = n > 0 ? palette[static_cast<size_t>(game_.random().range(0, n))] : Color::white();
    if (ps) {
        // Keys are a value and then a time in the particle's life. A fading effect has full alpha
        // at 0.1 and none at 1; a pooled one has alpha 1 in both keys.
        ps->colorOverLifetimeEnabled = true;
        // Set in the effect's own lists: pooled effects play at every break.
        if (fading)
            ps->colorOverLifetime.assign({{c, 0.0f}, {c.withAlpha(1), 1.0f}}, {{1.0f, 0.1f}, {0.0f, 1.0f}});
        else
            ps->colorOverLifetime.assign({{c, 1.0f}, {c.withAlpha(1), 1.0f}}, {{1.0f, 1.0f}, {1.0f, 1.0f}});
    }
    // Moved before it starts, so a reused effect does not begin at its last brick.
    effect->setPosition(at);
    if (ps) ps->play();
}

// The line grows from its own height to 12 in 0.15 s while its colliders are on, holds for another
// 0.15 s, then narrows to nothing over 1 s: about 1.3 s in all. It takes a NodeRef because the
// node may be destroyed during a wait.
Routine BreakEffects::explosiveAnimation(GameController& game, NodeRef line) {
    Node* n = line.get();
    if (!n) co_return;
    TweenManager& tweens = game.tweens();
    n->setLocalScale({3, n->localScale().y, n->localScale().z});
    tweens.scale(n, {3, 12, n->localScale().z}, 0.15f);
    SpriteRenderer* sprite = n->child(0) ? n->child(0)->getComponent<SpriteRenderer>() : nullptr;
    LineColliders colliders;
    collectColliders(*n, colliders);
    logInfo("explosion line colliders: {}", colliders.found);
    if (colliders.found > kLineColliders)
        logWarning("explosion line has {} colliders; the first {} strike", colliders.found, kLineColliders);
    for (auto& h : colliders.held)
        if (auto* c = h.get()) c->setEnabled(true);
    if (sprite) sprite->color.a = 1;
    co_await wait(0.15f);
    // The handles are read again after the wait, so a collider destroyed meanwhile is skipped.
    for (auto& h : colliders.held)
        if (auto* c = h.get()) c->setEnabled(false);
    co_await wait(0.15f);
    // `n` may dangle by now, so the node is fetched anew from the reference.
    Node* again = line.get();
    if (!again) co_return;
    if (sprite && again->hasBehaviour(sprite))
        tweens.tweenFloat(
            again, [sprite] { return sprite->color.a; }, [sprite](float a) { sprite->color.a = a; }, 0.0f, 0.8f);
    tweens.scale(again, {0, again->localScale().y, again->localScale().z}, 1.0f);
}

}  // namespace nv
