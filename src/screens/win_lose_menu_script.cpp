/*
 * Runs the end of a level. win and lose hide the stars, play sounds and start the panel's fade-in;
 * win also books the result in the stored progress. The slow parts are routines that run side by
 * side: openMenu fades a panel up to the alphas kept in `restAlphas_`, setActiveStars flies the
 * stars in and then calls starsShown, and RequestRewievs goes through the review flow. Because
 * they outlast the calls that start them, they hold nodes as references and check them again after
 * waiting.
 */
#include "screens/win_lose_menu_script.hpp"

#include <memory>
#include <string>

#include "engine/core/log.hpp"
#include "engine/core/prefs.hpp"
#include "engine/core/tween_manager.hpp"
#include "engine/core/world.hpp"
#include "engine/gfx/audio_source.hpp"
#include "engine/gfx/image.hpp"
#include "engine/gfx/text.hpp"
#include "services/ads_hooks.hpp"
#include "services/pref_keys.hpp"
#include "services/stored_progress.hpp"

namespace nv {

namespace {
// The order, pictures and then texts, must stay the same from call to call: setAlphaZero reads the
// alphas in it and openMenu matches them to the graphics by index.
std::vector<Renderable*> panelGraphics(Node* panel) {
    std::vector<Renderable*> out;
    for (Image* i : panel->getComponentsInChildren<Image>(true)) out.push_back(i);
    for (Text* t : panel->getComponentsInChildren<Text>(true)) out.push_back(t);
    return out;
}
}  // namespace

void WinLoseMenuScript::onEnable() { closeMenus(); }

void WinLoseMenuScript::playOnce(const AudioClip* clip) {
    if (As && clip) As->playOneShot(clip);
}

void WinLoseMenuScript::closeMenus() {
    if (Node* w = winMenu.get()) w->setActive(false);
    if (Node* l = loseMenu.get()) l->setActive(false);
    // Without a world there is no clock to reset, so this step is skipped.
    if (node() && node()->world()) world().time.timeScale = 1;
}

void WinLoseMenuScript::closeStars() {
    for (auto& s : stars)
        if (Node* n = s.get()) n->setActive(false);
}

void WinLoseMenuScript::win(int starcount) {
    closeStars();
    startRoutine(openMenu(winMenu));
    playOnce(winSound);
    startRoutine(setActiveStars(starcount));
    reviewRequested = false;
    giftEarned = false;
    // The panel, sound and stars are already under way here; a play-test skips just the stored
    // progress and the review request.
    if (!booksProgress) return;
    Prefs& p = prefs();
    StoredProgress::addToCount(p, key::winLevel, 1);
    const int active = StoredProgress::activeLevel(p);
    const int level = StoredProgress::unlockedLevels(p);
    // `active` counts from 0 and `level` is the number of unlocked levels, so this holds for the
    // newest level. With 10 unlocked, active 9 passes (9 >= 9) and, as (9 + 1) % 10 is 0, earns a
    // gift too; a replay of active 8 does not pass.
    if (active >= level - 1) {
        StoredProgress::addToCount(p, key::starCoin, 1);
        // Kept in the store until a visit begins, so leaving the win screen early loses no gift.
        giftEarned = (active + 1) % kGiftEvery == 0;
        if (giftEarned) StoredProgress::addToCount(p, key::mysteryGifts, 1);
    }
    // Winning the newest level unlocks the next, up to the last one: active 4 with 5 unlocked
    // stores 6, while a replay of active 3 stores nothing.
    if (level == active + 1 && active < StoredProgress::kLastLevelIndex) p.setInt(key::level, level + 1);
    // A replay with fewer or equal stars leaves the better result in the store.
    if (StoredProgress::levelStars(p, active) < starcount) {
        p.setInt(key::levelStars(active), starcount);
        logInfo("star verildi");
    }
    // Asks at active 5, 10, 15 and so on; active 0 is also divisible by 5 but fails the first
    // test.
    if (active + 1 >= 3 && active % 5 == 0) {
        reviewRequested = true;
        startRoutine(RequestRewievs());
        adsMarkShowingAd();
        logInfo("review ={}", p.getInt(key::review));
    }
}

void WinLoseMenuScript::lose() {
    closeStars();
    world().time.timeScale = 1;
    playOnce(loseSound);
    playOnce(glassSound);
    startRoutine(openMenu(loseMenu));
    if (Node* l = loseMenu.get())
        if (Node* second = l->child(1)) {
            second->setActive(true);  // a bought continue hid it
            if (Node* show = second->child(2)) show->setActive(true);
            if (Node* hide = second->child(3)) hide->setActive(false);
        }
    if (Node* c = closeButton.get()) c->setActive(true);
}

std::vector<float> WinLoseMenuScript::setAlphaZero(Node* gelenMenu) {
    std::vector<float> alphas;
    if (!gelenMenu) return alphas;
    for (Renderable* r : panelGraphics(gelenMenu)) {
        alphas.push_back(r->color.a);
        r->color.a = 0;
    }
    return alphas;
}

void WinLoseMenuScript::showScore(int score) {
    if (scoreText) scoreText->setText("SCORE " + std::to_string(score));
}

// Returns the alphas stored at the panel's first opening and ignores `seen`, unless the number of
// graphics has changed. With 5 stored and 5 seen the stored ones win, even if a fade was under
// way; with 6 seen, the new list replaces them.
const std::vector<float>& WinLoseMenuScript::restAlphas(Node* panel, std::vector<float> seen) {
    for (auto& [ref, alphas] : restAlphas_)
        if (ref.get() == panel) {
            if (alphas.size() != seen.size()) alphas = std::move(seen);
            return alphas;
        }
    restAlphas_.emplace_back(NodeRef(panel), std::move(seen));
    return restAlphas_.back().second;
}

Routine WinLoseMenuScript::openMenu(NodeRef gelenMenu) {
    Node* panel = gelenMenu.get();
    if (!panel) co_return;
    // Must be a copy: the returned reference points into `restAlphas_`, which can reallocate when
    // the other panel is added during the waits below.
    const std::vector<float> alphas = restAlphas(panel, setAlphaZero(panel));
    world().time.timeScale = 1;
    panel->setActive(false);
    panel->setActive(true);
    // Handles, since a graphic may be destroyed during the wait. A lost one is skipped later, and
    // the index still pairs the rest with their own alphas.
    std::vector<Handle<Renderable>> graphics;
    for (Renderable* r : panelGraphics(panel)) graphics.emplace_back(r);
    co_await wait(1.0f);
    panel = gelenMenu.get();
    if (!panel) co_return;
    tweens().scale(panel, {1, 1, 1}, 0).setRealtime(true);
    for (size_t i = 0; i < graphics.size() && i < alphas.size(); ++i) {
        Renderable* r = graphics[i].get();
        if (!r) continue;
        tweens().tweenFloat(
            r->node(), [r] { return r->color.a; }, [r](float a) { r->color.a = a; }, alphas[i], 0.2f);
    }
    // The fade knows the panel's own look, not that a video offer is dimmed while no video can play.
    co_await wait(0.25f);
    // The 0.25 s wait is longer than the 0.2 s fade, so the fade has stopped writing alphas by
    // now.
    adsRefreshRewardButtons();
}

Routine WinLoseMenuScript::setActiveStars(int starcount) {
    co_await waitRealtime(2.0f);
    // Each star lands where it stands now. Until then it waits at the left, at half its height: on
    // a screen 1080 wide, a star at y 300 starts from (-540, 150).
    std::array<Vec3, 3> home{};
    const int halfWidth = world().screen.width / 2;
    for (size_t i = 0; i < stars.size(); ++i) {
        Node* s = stars[i].get();
        if (!s) continue;
        home[i] = s->position();
        s->setPosition({static_cast<float>(-halfWidth), home[i].y / 2.0f, 0});
    }
    // The limit of 3 keeps a larger count inside the array. Each star sets off as the one before
    // lands, so three take 1.35 s and starsShown follows about 3.35 s after the win; with no stars
    // it is still called.
    for (int i = 0; i < starcount && i < 3; ++i) {
        playOnce(starSound);
        if (Node* s = stars[static_cast<size_t>(i)].get()) {
            tweens().moveX(s, home[static_cast<size_t>(i)].x, 0.45f);
            tweens().moveY(s, home[static_cast<size_t>(i)].y, 0.45f).setEase(Ease::OutBack);
            s->setActive(true);
        }
        co_await waitRealtime(0.45f);
    }
    if (starsShown) starsShown();
}

// Turns the two callbacks of the review service into one sequence: request, wait for the answer,
// launch with the info received, wait again. A failure at either step ends the routine and leaves
// the win screen as it is.
Routine WinLoseMenuScript::RequestRewievs() {
    co_await endOfFrame();
    // The answers may come after this routine is gone (the scene left): they write to a shared record, not to it.
    struct Answers {
        bool answered = false, ok = false;
        ReviewInfo info;
        bool launched = false, launchOk = false;
    };
    const auto a = std::make_shared<Answers>();
    // The waits see the record through a plain pointer: g++ 12 destroys what a lambda inside a co_await
    // expression captures twice, which would drop a shared_ptr captured there once too often.
    const Answers* seen = a.get();
    try {
        reviewSdk().requestReviewFlow([a](ReviewInfo i, bool success) {
            a->info = i;
            a->ok = success;
            // The waiting routine polls this flag, so `info` and `ok` are filled in before it.
            a->answered = true;
        });
    } catch (...) {
        logWarning("review request failed");
        co_return;
    }
    co_await until([seen] { return seen->answered; });
    if (!a->ok) co_return;
    logInfo("review başarılı");
    try {
        reviewSdk().launchReviewFlow(a->info, [a](bool success) {
            a->launchOk = success;
            a->launched = true;
        });
    } catch (...) {
        logWarning("review launch failed");
        co_return;
    }
    co_await until([seen] { return seen->launched; });
    if (!a->launchOk) co_return;
    co_await nextFrame();
}

}  // namespace nv
