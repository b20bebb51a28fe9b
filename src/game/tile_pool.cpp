#include "game/tile_pool.hpp"

#include <algorithm>

#include "engine/core/node.hpp"
#include "engine/core/tween_manager.hpp"
#include "engine/core/world.hpp"
#include "engine/gfx/animation.hpp"
#include "field/box_script.hpp"
#include "field/boxes_script.hpp"
#include "field/firlatici_script.hpp"
#include "field/light_script.hpp"
#include "field/plus_script.hpp"
#include "game/game_controller.hpp"
#include "game/tile_code.hpp"

namespace nv {

namespace {
constexpr int kBricks = 0, kLaunchers = 1, kPlusOnes = 2, kPlusTwos = 3, kColumnLights = 4, kRowLights = 5,
              kCrossLights = 6;
// The code and health code each kind is built from: a brick's look does not matter, its placer sets its code.
constexpr std::array<int, 7> kBuiltFrom = {TileCode::kBrick,    TileCode::kLauncher,  TileCode::kPlusOne,
                                           TileCode::kPlusTwo,  TileCode::kLightning, TileCode::kLightning,
                                           TileCode::kLightning};
constexpr std::array<int, 7> kBuiltWith = {0, 0, 0, 0, 0, 1, 2};

int lightSlot(bool column, bool row) {
    if (column && !row) return kColumnLights;
    if (row && !column) return kRowLights;
    return !column && !row ? kCrossLights : -1;
}
}  // namespace

int TilePool::slotOf(int type, int health) {
    if (type >= TileCode::kBrick && type <= TileCode::kLastBrickVariant) return kBricks;
    if (type == TileCode::kLauncher) return kLaunchers;
    if (type == TileCode::kPlusOne) return kPlusOnes;
    if (type == TileCode::kPlusTwo) return kPlusTwos;
    // Codes other than 0 to 2 keep the template's lines: its column.
    if (type == TileCode::kLightning) return health == 1 ? kRowLights : health == 2 ? kCrossLights : kColumnLights;
    return -1;
}

int TilePool::slotOf(const Node& tile) {
    if (const auto* b = tile.getComponent<boxScript>()) return b->isExplosive ? -1 : slotOf(b->tileCode, 0);
    if (tile.getComponent<firlaticiScript>()) return kLaunchers;
    if (const auto* light = tile.getComponent<lightScript>()) return lightSlot(light->yukari, light->yana);
    if (tile.getComponent<plusScript>()) {
        const int balls = plusScript::ballsOf(tile);
        return balls == 1 ? kPlusOnes : balls == 2 ? kPlusTwos : -1;
    }
    return -1;
}

void TilePool::ready(GameController& game, int rows) {
    Node* holder = holder_.get();
    if (!holder) {
        holder = game.node()->createChild("tilePool");
        holder->setActive(false);
        holder_ = holder;
    }
    readied_ = true;
    noted_ = false;
    // Built awake, under the holder shown for the moment: waking binds a tile's parts, which must not wait
    // for its first row. It starts, as a fresh copy does, once shown in its cell.
    holder->setActive(true);
    // What the field holds already counts: a row's tiles come back to the pool when it is recycled.
    std::array<int, kMostPerRow.size()> inField{};
    if (const boxesScript* field = boxesScript::instance)
        for (const auto* list : {&field->boxes, &field->others})
            for (const NodeRef& r : *list)
                if (const Node* t = r.get())
                    if (const int slot = slotOf(*t); slot >= 0) ++inField[static_cast<size_t>(slot)];
    size_t total = 0;
    for (size_t slot = 0; slot < lists_.size(); ++slot) {
        std::vector<NodeRef>& l = lists_[slot];
        std::erase_if(l, [](const NodeRef& r) { return !r; });
        const int most = kMostPerRow[slot] * rows;
        const size_t templateIndex = static_cast<size_t>(kBuiltFrom[slot] - 1);
        Node* tpl = templateIndex < game.boxTypes.size() ? game.boxTypes[templateIndex].get() : nullptr;
        l.reserve(static_cast<size_t>(std::max(most, 1)));
        while (tpl && static_cast<int>(l.size()) + inField[slot] < most) {
            Node* tile = game.world().instantiate(*tpl, holder);
            tile->setActive(true);
            // A lightning tile comes with its beams, built beside it as its start would in its cell.
            if (auto* light = tile->getComponent<lightScript>()) {
                light->setDirectionCode(kBuiltWith[slot]);
                light->prepare();
            }
            tile->setActive(false);
            l.emplace_back(tile);
        }
        total += 2 * l.capacity();  // a lightning tile's beams come along
    }
    holder->setActive(false);
    holder->reserveChildren(total);
    // A cell takes a tile, and holds the broken or used ones until its row is recycled.
    if (Node* field = game.BoxesGO.get())
        for (int i = 0; i < field->childCount(); ++i) field->child(i)->reserveChildren(kMostPerRow.size());
}

Node* TilePool::take(int type, int health, Node* cell) {
    const int slot = slotOf(type, health);
    if (slot < 0 || !cell) return nullptr;
    std::vector<NodeRef>& l = list(slot);
    while (!l.empty()) {
        Node* tile = l.back().get();
        l.pop_back();
        if (!tile) continue;
        tile->setParent(cell, false);
        tile->setLocalPosition({0, 0, 0});
        if (auto* launcher = tile->getComponent<firlaticiScript>()) launcher->touched = false;
        if (auto* plus = tile->getComponent<plusScript>()) plus->touched = false;
        if (auto* light = tile->getComponent<lightScript>()) {
            // Its lines are found anew where it is now, by the round's settling that follows its row.
            light->touched = false;
            light->inlineBoxes.clear();
            for (Animation* a : light->animations)
                if (a) a->stop();
            if (Node* beams = light->mainParent.get()) {
                beams->setParent(cell, false);
                beams->setLocalPosition({0, 0, 0});
                beams->setActive(false);
            }
        }
        return tile;
    }
    return nullptr;
}

bool TilePool::give(Node* tile) {
    Node* holder = holder_.get();
    if (!tile || !holder || !readied_) return false;
    const int slot = slotOf(*tile);
    if (slot < 0) return false;
    tile->world()->tweens().killAll(tile);
    tile->setActive(false);
    tile->setParent(holder, false);
    if (const auto* light = tile->getComponent<lightScript>())
        if (Node* beams = light->mainParent.get()) beams->setParent(holder, false);
    list(slot).emplace_back(tile);
    return true;
}

bool TilePool::noteBuiltInPlay() {
    if (!readied_ || noted_) return false;
    noted_ = true;
    return true;
}

}  // namespace nv
