/*
 * Keeps collider ids in per-cell lists, stored row by row in one array whose size the constructor
 * fixes. Callers hold on to the range they inserted with, since taking out or moving an id looks
 * only in the cells it is handed. Ranges are used as indices unchecked, so they must come from
 * rangeOf() on the same grid.
 */
#include "engine/core/physics_grid.hpp"

#include <algorithm>
#include <cmath>

#include <spdlog/spdlog.h>

namespace nv {
namespace {
// 1024 x 1024 cells is far beyond any scene; it only stops a bad setting from
// asking for gigabytes.
constexpr int kMaxCellsPerAxis = 1024;
constexpr float kDefaultCellSize = 16;
}  // namespace

PhysicsGrid::PhysicsGrid(Rect bounds, float cellSize) {
    // The negated comparison also catches NaN, which fails every ordering test.
    if (!(cellSize > 0) || !std::isfinite(cellSize)) {
        spdlog::warn("physics: grid cell size {} is not positive, using {}", cellSize, kDefaultCellSize);
        cellSize = kDefaultCellSize;
    }
    if (!(bounds.w > 0) || !(bounds.h > 0) || !std::isfinite(bounds.w) || !std::isfinite(bounds.h)) {
        spdlog::warn("physics: grid bounds {}x{} are empty, using one cell", bounds.w, bounds.h);
        bounds = {bounds.x, bounds.y, cellSize, cellSize};
    }
    origin_ = {bounds.x, bounds.y};
    cell_ = cellSize;
    invCell_ = 1.0f / cellSize;
    // Rounded up so a partial last cell still counts: 100 units in cells of 16 make 7 columns.
    nx_ = std::clamp(static_cast<int>(std::ceil(bounds.w * invCell_)), 1, kMaxCellsPerAxis);
    ny_ = std::clamp(static_cast<int>(std::ceil(bounds.h * invCell_)), 1, kMaxCellsPerAxis);
    cells_.resize(static_cast<size_t>(nx_) * ny_);
}

void PhysicsGrid::insert(uint32_t id, CellRange range) {
    for (int y = range.y0; y <= range.y1; ++y)
        for (int x = range.x0; x <= range.x1; ++x) cells_[static_cast<size_t>(y) * nx_ + x].push_back(id);
}

void PhysicsGrid::remove(uint32_t id, CellRange range) {
    for (int y = range.y0; y <= range.y1; ++y)
        for (int x = range.x0; x <= range.x1; ++x) {
            auto& cell = cells_[static_cast<size_t>(y) * nx_ + x];
            // Order within a cell means nothing, so the last id fills the gap instead of shifting
            // the rest.
            const auto it = std::find(cell.begin(), cell.end(), id);
            if (it == cell.end()) continue;
            *it = cell.back();
            cell.pop_back();
        }
}

void PhysicsGrid::move(uint32_t id, CellRange from, CellRange to) {
    if (from == to) return;
    remove(id, from);
    insert(id, to);
}

}  // namespace nv
