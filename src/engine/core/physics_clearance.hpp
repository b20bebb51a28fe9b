#pragma once
// Where the placed colliders are, in squares much smaller than the grid's
// cells: a square is taken when some collider's bounds touch it. A running
// count over the squares answers "is any square under this box taken?" with
// four look-ups, so a ball with nothing in reach, most balls most steps, is
// told so without walking the grid's lists. Squares err only towards taken.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/core/physics_shape.hpp"

namespace nv {

class PhysicsClearance {
public:
    /// `columns` x `rows` squares of `squareSize` from `origin`; boxes outside land on the border squares.
    PhysicsClearance(Vec2 origin, float squareSize, int columns, int rows);

    /// Starts over with no square taken.
    void begin();
    /// Takes the squares that `box` touches.
    void add(const Aabb& box);
    /// Makes the counts of what was added since begin(); until then clearOf() answers false.
    void finish();
    /// True when no square that `box` touches is taken: then no added box overlaps `box`. Inline: every
    /// flying ball asks it every step.
    bool clearOf(const Aabb& box) const {
        if (!ready_) return false;
        Span s = spanOf(box);
        // Nothing is taken outside the block.
        s.x0 = std::max(s.x0, block_.x0);
        s.y0 = std::max(s.y0, block_.y0);
        s.x1 = std::min(s.x1, block_.x1);
        s.y1 = std::min(s.y1, block_.y1);
        if (s.x0 > s.x1 || s.y0 > s.y1) return true;
        const int x0 = s.x0 - block_.x0, x1 = s.x1 - block_.x0 + 1, y0 = s.y0 - block_.y0, y1 = s.y1 - block_.y0 + 1;
        const uint32_t* row0 = &sums_[static_cast<size_t>(y0) * width_];
        const uint32_t* row1 = &sums_[static_cast<size_t>(y1) * width_];
        return row1[x1] - row1[x0] - row0[x1] + row0[x0] == 0;
    }

private:
    struct Span {
        int x0, y0, x1, y1;
    };
    Span spanOf(const Aabb& box) const {
        return {square(box.min.x - origin_.x, columns_), square(box.min.y - origin_.y, rows_),
                square(box.max.x - origin_.x, columns_), square(box.max.y - origin_.y, rows_)};
    }
    // Floor, clamped onto the border squares; NaN lands on square 0. Written as max then min of floats, which
    // turn NaN into 0 and need no branch.
    int square(float offset, int count) const {
        return static_cast<int>(std::min(std::max(0.0f, offset * invSquare_), static_cast<float>(count - 1)));
    }

    Vec2 origin_{};
    float invSquare_ = 1;
    int columns_ = 1, rows_ = 1;
    std::vector<Span> spans_;  // what was added, until finish()
    // The taken squares' running count over the block they span (plus a zero row and column).
    Span block_{0, 0, -1, -1};
    int width_ = 0;
    std::vector<uint32_t> sums_;
    bool ready_ = false;
};

}  // namespace nv
