#include "game/game_controller.hpp"

#include <algorithm>
#include <string>

#include "engine/core/box_collider_2d.hpp"
#include "engine/core/log.hpp"
#include "engine/core/prefs.hpp"
#include "engine/core/rigidbody_2d.hpp"
#include "engine/core/tween_manager.hpp"
#include "engine/core/world.hpp"
#include "engine/gfx/animation.hpp"
#include "engine/gfx/button.hpp"
#include "engine/gfx/particle_system.hpp"
#include "engine/gfx/slider.hpp"
#include "engine/gfx/sprite_renderer.hpp"
#include "engine/gfx/text.hpp"
#include "field/aiming.hpp"
#include "field/ball_script.hpp"
#include "field/box_script.hpp"
#include "field/boxes_script.hpp"
#include "field/firlatici_script.hpp"
#include "field/light_script.hpp"
#include "field/plus_script.hpp"
#include "field/shoot_sc.hpp"
#include "game/level_seed.hpp"
#include "game/playtest_return.hpp"
#include "game/playtest_seed.hpp"
#include "game/row_generator.hpp"
#include "game/save_data.hpp"
#include "game/tile_layout.hpp"
#include "screens/in_game_script.hpp"
#include "screens/level_unavailable_panel.hpp"
#include "screens/win_lose_menu_script.hpp"
#include "services/ab_test.hpp"
#include "services/ads_hooks.hpp"
#include "services/analytics_events.hpp"
#include "services/stored_progress.hpp"

namespace nv {

namespace {
constexpr float kParticleScale = 3.9f;
constexpr float kTabletAspect = 1.34f;  // height / width at or above this takes the phone tutorial
constexpr float kWarningBelow = -4.0f;
}  // namespace

void GameController::awake() {
    Prefs& p = prefs();
    p.setInt("sekentop", 0);
    if (maxLineText) maxLineText->setText(std::to_string(StoredProgress::count(p, key::maxLineCount)));
    unlimitedMode = !playtest() && StoredProgress::activeLevel(p) == -1;
}

bool GameController::playtest() { return PlaytestSeed::get().has_value(); }

void GameController::start() {
    if (levelText[0]) levelString = levelText[0]->text();
    if (Node* mb = mainBall.get()) mainBallGlowAnimation = mb->getComponent<Animation>();
    Node* parent = particlesParent.get() ? particlesParent.get() : node();
    for (int i = 0; i < kPoolSize; ++i) {
        Node* effect = particle.get() ? world().instantiate(*particle.get(), parent) : nullptr;
        Node* popup = pointText.get() ? world().instantiate(*pointText.get(), parent) : nullptr;
        if (popup && popup->child(0))
            if (auto* t = popup->child(0)->getComponent<Text>()) pointList.push_back(t);
        if (effect) {
            closeParticles.emplace_back(effect);
            effect->setActive(false);
            effect->setLocalScale({kParticleScale, kParticleScale, 1});
        }
        if (popup) popup->setActive(false);
    }
    if (analyticsEvents::instance && !playtest())
        analyticsEvents::instance->logLevelStart(StoredProgress::activeLevel(prefs()));
    startLevel();
}

void GameController::startLevel() {
    if (Node* old = BoxesGO.get()) world().destroyImmediate(old);
    BoxesGO = {};
    if (Node* tpl = BoxesTemplate.get()) {
        Node* field = world().instantiate(*tpl, node());
        field->setActive(true);
        BoxesGO = field;
    }
    adsRefreshRewardButtons();
    ShootSc* shoot = ShootSc::instance;
    levelStarted_ = false;
    if (ABTest::instance) {
        std::vector<TilePair> types;
        bool ok = true;
        if (unlimitedMode) {
            currentLine = 1;
            types = createRandomTypes();
            if (shoot) shoot->ballshootCount = currentLine;
        } else {
            ok = getTypesFromSeed(types);
        }
        resetAllGame();
        if (ok) {
            createBoxes(types, 0);
            if (!unlimitedMode && boxesScript::instance) boxesScript::instance->clearEmptyChilds();
            totalBoxCount = boxesScript::instance ? static_cast<int>(boxesScript::instance->boxes.size()) : 0;
            controllProgress();
            levelStarted_ = true;
        } else {
            // Nothing of the level before may stay: an empty bar, and the message with the ways on.
            totalBoxCount = 0;
            controllProgress();
            if (LevelUnavailablePanel::instance) LevelUnavailablePanel::instance->show();
        }
    } else {
        isgameend = false;
        if (shoot) {
            shoot->canShoot = true;
            shoot->ballshootCount = 100;
            shoot->createBalls();
        }
        totalBoxCount = 9999;
    }
    // A level that could not be read stays blocked: there is nothing to aim at.
    if (levelStarted_ || !ABTest::instance) invokeAfter(0.5f, [this] { setisgameendFalse(); });
    isgamerunning = true;
}

void GameController::resetAllGame() {
    stopAllRoutines();
    if (Node* mb = mainBall.get())
        if (Node* marker = mb->child(1)) marker->setActive(false);
    if (InGameScript::instance) {
        if (unlimitedMode)
            InGameScript::instance->startUnlimitedFunc();
        else
            InGameScript::instance->startLevelFunc();
    }
    isgameend = true;
    if (world().scenes().releaseUnusedAssets) world().scenes().releaseUnusedAssets();
    time().targetFrameRate = 60;
    if (boxesScript::instance) boxesScript::instance->boxlariResetle();
    toplarEskihalineDonmeliMi = true;
    if (ShootSc::instance) ShootSc::instance->resetShootSc();
    if (boxesScript::instance) boxesScript::instance->resetBoxesScript();
    combo = 1;
    textCombo = 1;
    totalPoint = 0;
    currentRoundPoint = 0;
    if (pointTextUI) pointTextUI->setText("0");
    startRoutine(writeLevelText());
    prefs().setInt("sekentop", 0);
    if (StoredProgress::activeLevel(prefs()) == 0 && !playtest()) {
        if (Node* old = tempTut.get()) world().destroy(old);
        const Screen& s = world().screen;
        const bool phone = static_cast<float>(s.height) / static_cast<float>(std::max(1, s.width)) >= kTabletAspect;
        if (Node* tpl = (phone ? tutorialPhone : tutorialTablet).get()) {
            Node* tut = world().instantiate(*tpl, node());
            tut->name = "tempTut";
            tut->setActive(true);
            tempTut = tut;
        }
    }
    if (winloseScript) winloseScript->closeMenus();
    if (LevelUnavailablePanel::instance) LevelUnavailablePanel::instance->hide();
    time().timeScale = 1;
    startRoutine(controllWarningObject());
}

Routine GameController::writeLevelText() {
    co_await endOfFrame();
    if (levelText[0])
        levelText[0]->setText(levelString + " " + std::to_string(StoredProgress::activeLevel(prefs()) + 1));
}

void GameController::setisgameendFalse() {
    if (Aiming::instance) Aiming::instance->setCanTouch();
    isgameend = false;
}

void GameController::restartLevel() {
    startLevel();
    if (playtest()) return;
    if (!unlimitedMode) {
        reklamCikar();
        return;
    }
    if (isRVWatched || prefs().getInt("RemoveAds") != 0)
        isRVWatched = false;
    else
        adsShowInterstitial();
}

void GameController::nextLevel() {
    if (playtest()) {
        PlaytestReturn::toDesigner(world());
        return;
    }
    // The last level is played again rather than stepping past what the game can number.
    prefs().setInt(key::activeLevel,
                   std::min(StoredProgress::activeLevel(prefs()) + 1, StoredProgress::kLastLevelIndex));
    startLevel();
    reklamCikar();
}

void GameController::reklamCikar() {
    try {
        Prefs& p = prefs();
        if (p.getInt("RemoveAds") != 0) return;
        const int level = StoredProgress::unlockedLevels(p);
        if (level <= 5) return;
        if (level >= 25) {
            if (isRVWatched)
                isRVWatched = false;
            else
                adsShowInterstitial();
            return;
        }
        if (p.getInt("reklamcikar") == 0) {
            p.setInt("reklamcikar", 1);
        } else if (isRVWatched) {
            isRVWatched = false;
        } else {
            adsShowInterstitial();
            p.setInt("reklamcikar", 0);
        }
    } catch (const std::exception& e) {
        logWarning("interstitial decision failed: {}", e.what());
    }
}

std::vector<TilePair> GameController::createRandomTypes() {
    return RowGenerator::createRandomTypes(random(), currentLine);
}

bool GameController::getTypesFromSeed(std::vector<TilePair>& out) {
    const int index = StoredProgress::activeLevel(prefs());
    if (const auto& playtest = PlaytestSeed::get()) {
        auto parsed = LevelSeed::parse(*playtest);
        if (!parsed.ok()) {
            logError("play-test seed not started: {}", parsed.error().message);
            return false;
        }
        for (const std::string& r : parsed.value().repairs) logWarning("play-test seed: {}", r);
        out = parsed.value().pairs;
        if (ShootSc::instance) ShootSc::instance->ballshootCount = parsed.value().ballCount;
        return true;
    }
    SaveData* data = SaveData::instance;
    if (!data) {
        logError("level {} not started: the level data reader is missing from the scene", index);
        return false;
    }
    auto parsed = data->loadLevel(index);
    if (!parsed.ok()) return false;  // the reader has logged the level index and the problem
    out = parsed.value().pairs;
    if (ShootSc::instance) ShootSc::instance->ballshootCount = parsed.value().ballCount;
    return true;
}

void GameController::createBoxes(const std::vector<TilePair>& types, int startLine) {
    Node* field = BoxesGO.get();
    if (!field) return;
    // Last pair first, so the brick list comes out lowest first as the slide and loss check expect.
    const std::vector<PlacedTile> placed = TileLayout::place(types, field->childCount(), startLine);
    for (auto t = placed.rbegin(); t != placed.rend(); ++t)
        controllBoxTypes(t->tile.type, t->tile.health, field->child(t->cell));
}

void GameController::controllBoxTypes(int boxType, int health, Node* parent) {
    if (boxType >= 1 && boxType <= 10) createBox(boxType, health, parent);
}

void GameController::createBox(int type, int health, Node* parent) {
    if (!parent || type < 1 || type > static_cast<int>(boxTypes.size())) return;
    Node* tpl = boxTypes[static_cast<size_t>(type - 1)].get();
    if (!tpl) return;
    Node* tile = world().instantiate(*tpl, parent);
    tile->setLocalPosition({0, 0, 0});
    tile->setActive(true);
    boxesScript* field = boxesScript::instance;
    if (field) (type <= 6 ? field->boxes : field->others).emplace_back(tile);
    auto* brick = tile->getComponent<boxScript>();
    if (brick && type != 6) {
        brick->health = health;
        tile->name = "box";
    }
    if (auto* light = tile->getComponent<lightScript>()) light->setDirectionCode(health);
    if (type == 6 && brick) {
        brick->health = health / 10;
        const std::string digits = std::to_string(health);
        const char last = digits.back();
        if (last == '0') {
            brick->directionUp = true;
        } else {
            brick->directionUp = false;
            if (last != '1') brick->explosiveDouble = true;
        }
        tile->name = "box";
    }
    if (parent->localPosition().y > boxesScript::kHiddenAbove) tile->setActive(false);
}

void GameController::feedEndlessRow() {
    Node* field = BoxesGO.get();
    boxesScript* bs = boxesScript::instance;
    if (!field || !bs) return;
    const EndlessFeed plan = RowGenerator::feedPlan(currentLine);
    if (plan.recycleBottomRow) {
        for (int k = 0; k < boxesScript::kRowCells; ++k) {
            Node* cell = field->child(field->childCount() - 1);
            cell->setLocalPosition({cell->localPosition().x, 1.324f, 0});
            cell->setSiblingIndex(0);
            while (cell->childCount() > 0) {
                Node* tile = cell->child(cell->childCount() - 1);
                const NodeRef ref(tile);
                auto inOthers = std::find(bs->others.begin(), bs->others.end(), ref);
                if (inOthers != bs->others.end()) {
                    bs->others.erase(inOthers);
                } else {
                    auto inBoxes = std::find(bs->boxes.begin(), bs->boxes.end(), ref);
                    if (inBoxes != bs->boxes.end()) bs->boxes.erase(inBoxes);
                }
                world().destroyImmediate(tile);
            }
        }
    }
    currentLine = plan.nextLine;
    createBoxes(createRandomTypes(), plan.startLine);
}

void GameController::showCurrentLine() {
    if (currentLineText) currentLineText->setText(std::to_string(currentLine));
}

void GameController::showScore() {
    if (pointTextUI) pointTextUI->setText(std::to_string(totalPoint + currentRoundPoint));
}

void GameController::checkEveryRound() {
    alttanasilCooldown = true;
    boxesScript* bs = boxesScript::instance;
    if (bs) bs->destroyedBoxes.clear();
    if (unlimitedMode) {
        Prefs& p = prefs();
        if (StoredProgress::count(p, key::maxLineCount) < currentLine + 1) {
            p.setInt("maxLineCount", currentLine + 1);
            if (maxLineText) maxLineText->setText(std::to_string(currentLine + 1));
        }
        if (currentLineText) currentLineText->setText(std::to_string(currentLine + 1));
        feedEndlessRow();
    }
    if (bs) {
        bs->setBoxesLastRoundHealths();
        // Every tile once, also when earlier ones are removed during the pass.
        const std::vector<NodeRef> tiles = bs->others;
        for (const NodeRef& r : tiles) {
            Node* tile = r.get();
            if (!tile) continue;
            auto* light = tile->getComponent<lightScript>();
            auto* plus = tile->getComponent<plusScript>();
            auto* thrower = tile->getComponent<firlaticiScript>();
            bool* touched = light ? &light->touched : plus ? &plus->touched : thrower ? &thrower->touched : nullptr;
            if (light) {
                light->getInLineBoxes();
                // Listed once: a tile seen every volley would otherwise pile up in the list of a long run.
                if (std::find(lightList.begin(), lightList.end(), r) == lightList.end()) lightList.push_back(r);
            }
            if (!touched || !*touched) continue;
            if (geriAlindi) {
                *touched = false;
                continue;
            }
            tile->setActive(false);
            if (light) std::erase(lightList, r);
            std::erase(bs->others, r);
        }
    }
    if (!geriAlindi) {
        if (bs) bs->boxlariKaydir(0);
        prefs().setInt("sekentop", 0);
        if (Node* mb = mainBall.get())
            if (Node* marker = mb->child(1)) marker->setActive(false);
        totalPoint += currentRoundPoint;
        currentRoundPoint = 0;
        if (toplarEskihalineDonmeliMi && ShootSc::instance) {
            ShootSc::instance->ballcount = ShootSc::instance->ballshootCount;
            ShootSc::instance->setBallCountText(ShootSc::instance->ballcount);
        }
    }
    geriAlindi = false;
}

void GameController::controllProgress() {
    if (Node* f = fill.get()) f->setActive(true);
    const int left = boxesScript::instance ? static_cast<int>(boxesScript::instance->boxes.size()) : 0;
    const float p =
        totalBoxCount > 0 ? static_cast<float>(totalBoxCount - left) / static_cast<float>(totalBoxCount) : 0.0f;
    if (Slider* s = progressSlider)
        tweens().tweenFloat(
            s->node(), [s] { return s->value(); }, [s](float v) { s->setValue(v); }, p, 0.3f);
    if (p == 0.0f) {
        if (Node* f = fill.get()) f->setActive(false);
        for (int k = 0; k < 3; ++k) {
            if (Node* s = acikstars[k].get()) s->setActive(false);
            if (Node* s = kapalistars[k].get()) s->setActive(true);
        }
        starcount = 0;
    }
    static constexpr float kThreshold[3] = {kStar1, kStar2, kStar3};
    for (int k = 0; k < 3; ++k) {
        Node* lit = acikstars[k].get();
        if (p >= kThreshold[k] && lit && !lit->activeSelf()) {
            lit->setActive(true);
            if (Node* s = kapalistars[k].get()) s->setActive(false);
            startRoutine(starAnimation(lit));
            starcount = k + 1;
        }
    }
}

Routine GameController::starAnimation(NodeRef star) {
    if (!star) co_return;
    tweens().punchScale(star, {0.3f, 0.6f, 0}, 0.7f, 1, 1.0f);
    tweens().rotate(star, 360.0f, 0.6f).setRelative();
    co_await wait(1.0f);
}

void GameController::controllWin() {
    if (unlimitedMode) return;
    boxesScript* bs = boxesScript::instance;
    if (!isgameend && bs && bs->boxes.empty() && levelStarted_) {
        const int level = StoredProgress::activeLevel(prefs());
        if (analyticsEvents::instance && !playtest()) analyticsEvents::instance->logLevelComplete(level);
        logInfo("win level {}", level);
        if (ShootSc::instance) ShootSc::instance->ballDowsFunction();
        if (winloseScript) {
            winloseScript->showScore(totalPoint + currentRoundPoint);
            winloseScript->win(starcount);
        }
        if (levelText[1]) levelText[1]->setText(levelString + " " + std::to_string(level + 1));
        isgamerunning = false;
        isgameend = true;
    }
    if (ShootSc::instance) ShootSc::instance->launchedBall = 0;
}

void GameController::gameOver() {
    if (winloseScript) winloseScript->lose();
    if (ShootSc::instance) ShootSc::instance->launchedBall = 0;
    isgamerunning = false;
    isgameend = true;
    createAndbreakFakeBalls();
}

Routine GameController::controllWarningObject() {
    const auto second = wait(1.0f);
    for (;;) {
        co_await endOfFrame();
        boxesScript* bs = boxesScript::instance;
        if (bs) std::erase_if(bs->boxes, [](const NodeRef& r) { return !r; });
        if (bs && !bs->boxes.empty())
            if (Node* w = warning.get()) w->setActive(boxesScript::cellHeight(bs->boxes.front()) < kWarningBelow);
        co_await second;
    }
}

void GameController::showAwesomeText() {
    if (comboTextShowing) return;
    int index = -1;
    if (textCombo == 12) index = 0;
    if (textCombo == 15) index = 1;
    if (textCombo == 18) index = 2;
    if (index < 0 || !awesomeTexts[static_cast<size_t>(index)]) return;
    startRoutine(doAnimations(awesomeTexts[static_cast<size_t>(index)]));
}

Routine GameController::doAnimations(NodeRef text) {
    Node* t = text.get();
    if (!t) co_return;
    // Put back also when a level reset stops the routine mid-way: a text left up would block every later praise.
    struct PutBack {
        Handle<GameController> owner;
        NodeRef text;
        Vec3 home;
        ~PutBack() {
            if (GameController* gc = owner.get()) gc->comboTextShowing = false;
            if (Node* n = text.get()) {
                if (GameController* gc = owner.get()) gc->tweens().killAll(text);
                n->setActive(false);
                n->setPosition(home);
            }
        }
    } putBack{this, text, t->position()};
    const Vec3 p = putBack.home;
    t->setActive(true);
    t->setPosition(p - Vec3{0, 100, 0});
    t->setLocalScale({0.3f, 0.3f, 0});
    tweens().scale(t, {1, 1, 1}, 1.1f);
    tweens().move(t, p + Vec3{0, 200, 0}, 1.1f);
    comboTextShowing = true;
    co_await waitRealtime(1.1f);
}

void GameController::playParticleAt(Node* effect, Vec3 position, bool fading) {
    if (!effect) return;
    auto* ps = effect->getComponent<ParticleSystem>();
    const auto& palette = boxesScript::instance ? boxesScript::instance->glowColor : std::vector<Color>{};
    const int n = std::min<int>(24, static_cast<int>(palette.size()));
    const Color c = n > 0 ? palette[static_cast<size_t>(random().range(0, n))] : Color::white();
    if (ps) {
        ps->colorOverLifetimeEnabled = true;
        if (fading)
            ps->colorOverLifetime = Gradient({{c, 0.0f}, {c.withAlpha(1), 1.0f}}, {{1.0f, 0.1f}, {0.0f, 1.0f}});
        else
            ps->colorOverLifetime = Gradient({{c, 1.0f}, {c.withAlpha(1), 1.0f}}, {{1.0f, 1.0f}, {1.0f, 1.0f}});
    }
    effect->setPosition(position);
    if (ps) ps->play();
}

void GameController::destroyBox(Node* gelenBox) {
    if (!gelenBox) return;
    if (!unlimitedMode) createPoint(gelenBox);
    if (closeParticles.size() <= 8 && !openParticles.empty()) {
        closeParticles.push_back(openParticles.back());
        openParticles.pop_back();
    }
    if (!closeParticles.empty()) {
        NodeRef effect = closeParticles.front();
        closeParticles.erase(closeParticles.begin());
        if (Node* e = effect.get()) {
            e->setActive(true);
            openParticles.push_back(effect);
            playParticleAt(e, gelenBox->position(), false);
        }
    }
    const NodeRef ref(gelenBox);
    if (boxesScript* bs = boxesScript::instance) {
        bs->destroyedBoxes.push_back(ref);
        std::erase(bs->boxes, ref);
    }
    for (const NodeRef& l : lightList)
        if (Node* ln = l.get())
            if (auto* light = ln->getComponent<lightScript>()) light->forgetBox(ref);
    gelenBox->setActive(false);
    controllProgress();
    controllWin();
}

void GameController::createPoint(Node* gelenBox) {
    if (!pointList.empty()) {
        Text* t = pointList[static_cast<size_t>(destroyedBoxCount % static_cast<int>(pointList.size()))];
        Node* holder = t->node()->parent();
        if (holder) holder->setActive(false);
        if (holder) holder->setActive(true);
        t->setText(std::to_string(combo * 10));
        if (holder) holder->setPosition(gelenBox->position());
    }
    ++destroyedBoxCount;
    currentRoundPoint += combo * 10;
    showScore();
    ++combo;
    ++textCombo;
    if (textCombo >= 6) showAwesomeText();
}

void GameController::destroyAllBoxes(Node* gelenBox) {
    if (!gelenBox) return;
    Node* parent = particlesParent.get() ? particlesParent.get() : node();
    if (Node* tpl = particle.get()) {
        Node* effect = world().instantiate(*tpl, parent);
        effect->name = "kırılan kutu";
        effect->setActive(true);
        effect->setLocalScale({kParticleScale, kParticleScale, 1});
        world().destroy(effect, 3.0f);
        playParticleAt(effect, gelenBox->position(), true);
    }
    if (boxesScript* bs = boxesScript::instance) std::erase(bs->boxes, NodeRef(gelenBox));
    world().destroy(gelenBox);
    controllProgress();
}

void GameController::createAndbreakFakeBalls() {
    boxesScript* bs = boxesScript::instance;
    if (!bs) return;
    std::vector<Node*> originals;
    for (const NodeRef& r : bs->boxes) {
        Node* n = r.get();
        if (!n || !n->activeSelf()) break;
        originals.push_back(n);
    }
    if (originals.empty()) return;
    std::vector<Node*> copies;
    for (Node* n : originals) copies.push_back(world().instantiate(*n, n->parent(), n->position()));
    for (Node* n : originals) n->setActive(false);
    for (Node* c : copies) destroyAllBoxes(c);
}

void GameController::newExplosiveAnimation(Node* newExplosive) {
    if (newExplosive) startRoutine(explosiveAnimation(newExplosive));
}

Routine GameController::explosiveAnimation(NodeRef line) {
    Node* n = line.get();
    if (!n) co_return;
    n->setLocalScale({3, n->localScale().y, n->localScale().z});
    tweens().scale(n, {3, 12, n->localScale().z}, 0.15f);
    SpriteRenderer* sprite = n->child(0) ? n->child(0)->getComponent<SpriteRenderer>() : nullptr;
    auto colliders = n->getComponentsInChildren<BoxCollider2D>(true);
    logInfo("explosion line colliders: {}", colliders.size());
    std::vector<Handle<BoxCollider2D>> handles(colliders.begin(), colliders.end());
    for (auto* c : colliders) c->setEnabled(true);
    if (sprite) sprite->color.a = 1;
    co_await wait(0.15f);
    for (auto& h : handles)
        if (auto* c = h.get()) c->setEnabled(false);
    co_await wait(0.15f);
    Node* again = line.get();
    if (!again) co_return;
    if (sprite && again->hasBehaviour(sprite))
        tweens().tweenFloat(
            again, [sprite] { return sprite->color.a; }, [sprite](float a) { sprite->color.a = a; }, 0.0f, 0.8f);
    tweens().scale(again, {0, again->localScale().y, again->localScale().z}, 1.0f);
}

void GameController::waitandSetActive(Node* gelenObj, float seconds) {
    if (gelenObj) startRoutine(deactivateAfter(gelenObj, seconds));
}

Routine GameController::deactivateAfter(NodeRef obj, float seconds) {
    co_await wait(seconds);
    if (Node* n = obj.get()) n->setActive(false);
}

void GameController::showAltPanel(bool powerUpsShown) {
    if (Node* p = Powerups.get()) p->setActive(powerUpsShown);
    if (downButton && downButton->node()->parent()) downButton->node()->parent()->setActive(!powerUpsShown);
}

void GameController::toplariCekStart(std::vector<ballScript*> ballList, Vec2 ballshitposition, bool collusion,
                                     Vec2 mainPosition) {
    std::vector<Handle<ballScript>> handles(ballList.begin(), ballList.end());
    startRoutine(toplariCek(std::move(handles), ballshitposition, collusion, mainPosition));
}

Routine GameController::toplariCek(std::vector<Handle<ballScript>> balls, Vec2 ballshitposition, bool collusion,
                                   Vec2 mainPosition) {
    for (auto& h : balls) {
        ballScript* b = h.get();
        if (!b) continue;
        if (auto* rb = b->getComponent<Rigidbody2D>()) {
            rb->setBodyType(BodyType::Kinematic);
            rb->setVelocity({0, 0});
        }
        if (collusion) {
            const Vec3 p = b->node()->position();
            b->node()->setPosition({p.x, ballshitposition.y, 0});
        } else if (Node* c = b->node()->child(0)) {
            c->setActive(false);
        }
    }
    co_await wait(0.25f);
    const float x = ballshitposition.lengthSq() < 1e-10f ? mainPosition.x : ballshitposition.x;
    for (auto& h : balls)
        if (ballScript* b = h.get()) tweens().move(b->node(), {x, mainPosition.y, 0}, 0.25f);
    co_await wait(0.25f);
    for (auto& h : balls)
        if (ballScript* b = h.get()) b->node()->setActive(false);
    co_await nextFrame();
}

void GameController::mainBallGlowEffect(int) {
    if (mainBallGlowAnimation) mainBallGlowAnimation->play("glow");
}

void GameController::addBallsDirectly(int plus) {
    toplarEskihalineDonmeliMi = false;
    if (ShootSc* s = ShootSc::instance) {
        s->ballcount += plus;
        s->yenitoplarEkle();
    }
}

void GameController::moreBallsGecici(int plus) {
    addBallsDirectly(plus);
    if (ShootSc* s = ShootSc::instance) s->setBallCountText(s->ballcount);
}

void GameController::moreBallsGecici() {
    if (ShootSc* s = ShootSc::instance) moreBallsGecici(2 * s->ballcount);
}

}  // namespace nv
