#pragma once
// The broadphase: a uniform grid of cells over the placed (static and
// kinematic) colliders. A collider is listed in every cell its bounds touch;
// a moved collider is re-listed only when it crosses into other cells.
#include <cstdint>
#include <vector>

#include "engine/core/block_pool.hpp"
#include "engine/core/physics_shape.hpp"

namespace nv {

class PhysicsGrid {
public:
    /// An inclusive block of cells.
    struct CellRange {
        int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
        constexpr bool operator==(const CellRange&) const = default;
        constexpr bool empty() const { return x1 < x0 || y1 < y0; }
    };

    /// A grid over `bounds` in square cells of `cellSize`; bounds outside are clamped onto the border cells.
    PhysicsGrid(Rect bounds, float cellSize);

    /// The cells that `box` touches; never empty.
    CellRange rangeOf(const Aabb& box) const {
        return {cellX(box.min.x), cellY(box.min.y), cellX(box.max.x), cellY(box.max.y)};
    }
    /// Lists `id` in every cell of `range`.
    void insert(uint32_t id, CellRange range);
    /// Takes `id` out of every cell of `range`.
    void remove(uint32_t id, CellRange range);
    /// Moves `id` from one block of cells to another; nothing happens when they are the same.
    void move(uint32_t id, CellRange from, CellRange to);

    /// Calls f(id) for every listing in `range`; an id spanning several cells is visited once per cell.
    template <class F>
    void forEach(CellRange range, F&& f) const {
        for (int y = range.y0; y <= range.y1; ++y)
            for (int x = range.x0; x <= range.x1; ++x)
                for (const uint32_t id : cells_[static_cast<size_t>(y) * nx_ + x]) f(id);
    }

    int columns() const { return nx_; }
    int rows() const { return ny_; }
    float cellSize() const { return cell_; }

private:
    // Truncation is floor here: everything below 1 lands on cell 0 anyway, and so do NaNs.
    int cellX(float x) const {
        const float c = (x - origin_.x) * invCell_;
        if (!(c > 0)) return 0;
        return c >= static_cast<float>(nx_ - 1) ? nx_ - 1 : static_cast<int>(c);
    }
    int cellY(float y) const {
        const float c = (y - origin_.y) * invCell_;
        if (!(c > 0)) return 0;
        return c >= static_cast<float>(ny_ - 1) ? ny_ - 1 : static_cast<int>(c);
    }

    Vec2 origin_{};
    float cell_ = 16;
    float invCell_ = 1.0f / 16;
    int nx_ = 1, ny_ = 1;
    // A cell's list grows when a sliding brick first enters it: from the block pool, not the heap.
    std::vector<std::vector<uint32_t, PoolAllocator<uint32_t>>> cells_;
};

}  // namespace nv
