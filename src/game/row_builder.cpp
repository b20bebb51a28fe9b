#include "game/row_builder.hpp"

#include <algorithm>
#include <string>

#include "engine/core/log.hpp"
#include "engine/core/prefs.hpp"
#include "engine/core/world.hpp"
#include "field/box_script.hpp"
#include "field/boxes_script.hpp"
#include "field/firlatici_script.hpp"
#include "field/light_script.hpp"
#include "field/plus_script.hpp"
#include "field/shoot_sc.hpp"
#include "game/game_controller.hpp"
#include "game/level_seed.hpp"
#include "game/playtest_seed.hpp"
#include "game/row_generator.hpp"
#include "game/save_data.hpp"
#include "game/tile_layout.hpp"
#include "services/stored_progress.hpp"

namespace nv {

namespace {
constexpr float kRecycledRowHeight = 1.324f;  // the recycled row waits above the reveal window
}  // namespace

bool RowBuilder::readLevel(std::vector<TilePair>& out) const {
    const int index = StoredProgress::activeLevel(game_.prefs());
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

void RowBuilder::createBoxes(const std::vector<TilePair>& types, int startLine) const {
    Node* field = game_.BoxesGO.get();
    if (!field) return;
    // Last pair first, so the brick list comes out lowest first as the slide and loss check expect.
    std::vector<PlacedTile>& placed = game_.rowScratch().placed;
    TileLayout::place(types, field->childCount(), startLine, placed);
    for (auto t = placed.rbegin(); t != placed.rend(); ++t)
        game_.controllBoxTypes(t->tile.type, t->tile.health, field->child(t->cell));
}

Node* RowBuilder::createBox(int type, int health, Node* parent) const {
    if (!parent || type < 1 || type > static_cast<int>(game_.boxTypes.size())) return nullptr;
    Node* tpl = game_.boxTypes[static_cast<size_t>(type - 1)].get();
    if (!tpl) return nullptr;
    // An endless row takes the tiles of the rows gone before it builds any.
    TilePool& pool = game_.tilePool();
    Node* tile = pool.take(type, health, parent);
    if (!tile && TilePool::keeps(type) && pool.noteBuiltInPlay())
        logInfo("endless mode: no tile of code {} waiting for line {}; building tiles in play", type,
                game_.currentLine);
    if (!tile) tile = game_.world().instantiate(*tpl, parent);
    tile->setLocalPosition({0, 0, 0});
    tile->setActive(true);
    boxesScript* field = boxesScript::instance;
    if (field) (type <= 6 ? field->boxes : field->others).emplace_back(tile);
    auto* brick = tile->getComponent<boxScript>();
    if (brick) brick->tileCode = type;
    if (brick && type != 6) {
        brick->health = health;
        tile->name = "box";
        // A reused brick has started already: it takes its new health as a fresh one's start would.
        if (brick->started()) brick->refit(health);
    }
    if (auto* light = tile->getComponent<lightScript>()) light->setDirectionCode(health);
    if (type == 6 && brick) {
        // An exploding brick's code carries its lines in the last digit: 0 up, 1 across, else both.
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
    if (parent->localPosition().y > boxesScript::kHiddenAbove) {
        tile->setActive(false);
        if (brick) brick->makeExplosionLines();
    }
    return tile;
}

void RowBuilder::forgetTile(Node* tile) const {
    boxesScript* bs = boxesScript::instance;
    if (!bs) return;
    const NodeRef ref(tile);
    auto inOthers = std::find(bs->others.begin(), bs->others.end(), ref);
    if (inOthers != bs->others.end()) {
        bs->others.erase(inOthers);
    } else {
        auto inBoxes = std::find(bs->boxes.begin(), bs->boxes.end(), ref);
        if (inBoxes != bs->boxes.end()) bs->boxes.erase(inBoxes);
    }
    // A reused tile keeps its handle: no lightning tile may strike it as the brick it was.
    for (const NodeRef& l : game_.lightList)
        if (Node* ln = l.get())
            if (auto* light = ln->getComponent<lightScript>()) light->forgetBox(ref);
}

void RowBuilder::feedEndlessRow() const {
    Node* field = game_.BoxesGO.get();
    boxesScript* bs = boxesScript::instance;
    if (!field || !bs) return;
    const EndlessFeed plan = RowGenerator::feedPlan(game_.currentLine);
    if (plan.recycleBottomRow) {
        for (int k = 0; k < boxesScript::kRowCells; ++k) {
            Node* cell = field->child(field->childCount() - 1);
            cell->setLocalPosition({cell->localPosition().x, kRecycledRowHeight, 0});
            cell->setSiblingIndex(0);
            // The tiles the pool keeps go to it first (a lightning tile takes its beams along); the rest
            // (explosion lines, bombs) is destroyed.
            for (;;) {
                Node* kept = nullptr;
                for (int i = cell->childCount() - 1; i >= 0 && !kept; --i)
                    if (TilePool::keepsTile(*cell->child(i))) kept = cell->child(i);
                if (!kept) break;
                forgetTile(kept);
                if (!game_.tilePool().give(kept)) game_.world().destroyImmediate(kept);
            }
            while (cell->childCount() > 0) {
                Node* tile = cell->child(cell->childCount() - 1);
                forgetTile(tile);
                game_.world().destroyImmediate(tile);
            }
        }
    }
    game_.currentLine = plan.nextLine;
    GameController::RowScratch& scratch = game_.rowScratch();
    RowGenerator::createRandomTypes(game_.random(), game_.currentLine, scratch.pool, scratch.row);
    game_.createBoxes(scratch.row, plan.startLine);
}

void RowBuilder::settleTiles(bool takenBack) const {
    boxesScript* bs = boxesScript::instance;
    if (!bs) return;
    std::vector<NodeRef>& lights = game_.lightList;
    // Every tile once, also when earlier ones are removed during the pass.
    std::vector<NodeRef>& tiles = game_.settlingTiles;
    tiles.assign(bs->others.begin(), bs->others.end());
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
            if (std::find(lights.begin(), lights.end(), r) == lights.end()) lights.push_back(r);
        }
        if (!touched || !*touched) continue;
        if (takenBack) {
            *touched = false;
            continue;
        }
        tile->setActive(false);
        if (light) std::erase(lights, r);
        std::erase(bs->others, r);
    }
}

}  // namespace nv
