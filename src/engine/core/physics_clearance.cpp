#include "engine/core/physics_clearance.hpp"

#include <algorithm>

namespace nv {
namespace {
constexpr size_t kExpectedBoxes = 1024;
}  // namespace

PhysicsClearance::PhysicsClearance(Vec2 origin, float squareSize, int columns, int rows)
    : origin_(origin), invSquare_(1.0f / squareSize), columns_(std::max(columns, 1)), rows_(std::max(rows, 1)) {
    // A volley's field has a few hundred colliders: room for them, so a recount in play asks nothing of the heap.
    spans_.reserve(kExpectedBoxes);
    // The counts never span more than every square: reserved whole, the block may grow as rows slide in
    // without a reallocation, and pages never written are never touched.
    sums_.reserve(static_cast<size_t>(columns_ + 1) * static_cast<size_t>(rows_ + 1));
}

void PhysicsClearance::begin() {
    spans_.clear();
    ready_ = false;
}

void PhysicsClearance::add(const Aabb& box) { spans_.push_back(spanOf(box)); }

void PhysicsClearance::finish() {
    block_ = {0, 0, -1, -1};
    if (!spans_.empty()) {
        block_ = spans_[0];
        for (const Span& s : spans_) {
            block_.x0 = std::min(block_.x0, s.x0);
            block_.y0 = std::min(block_.y0, s.y0);
            block_.x1 = std::max(block_.x1, s.x1);
            block_.y1 = std::max(block_.y1, s.y1);
        }
    }
    // sums_ holds (w+1) x (h+1) entries: first how many boxes start or stop covering each square, then the
    // squares covered, then their running count from the block's corner.
    const int w = block_.x1 - block_.x0 + 1, h = block_.y1 - block_.y0 + 1;
    width_ = w + 1;
    sums_.assign(static_cast<size_t>(width_) * (h + 1), 0);
    const auto at = [&](int x, int y) -> uint32_t& { return sums_[static_cast<size_t>(y) * width_ + x]; };
    for (const Span& s : spans_) {
        const int x0 = s.x0 - block_.x0, x1 = s.x1 - block_.x0 + 1, y0 = s.y0 - block_.y0, y1 = s.y1 - block_.y0 + 1;
        at(x0, y0) += 1;
        at(x1, y0) -= 1;
        at(x0, y1) -= 1;
        at(x1, y1) += 1;
    }
    // Coverage by prefix sums of the starts and stops (unsigned wrap-around cancels out).
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t v = at(x, y);
            if (x > 0) v += at(x - 1, y);
            if (y > 0) v += at(x, y - 1);
            if (x > 0 && y > 0) v -= at(x - 1, y - 1);
            at(x, y) = v;
        }
    // Taken or not, then counted again, shifted by one so that row and column 0 are the zeros.
    for (int y = h - 1; y >= 0; --y)
        for (int x = w - 1; x >= 0; --x) at(x + 1, y + 1) = at(x, y) != 0 ? 1 : 0;
    for (int x = 0; x <= w; ++x) at(x, 0) = 0;
    for (int y = 0; y <= h; ++y) at(0, y) = 0;
    for (int y = 1; y <= h; ++y)
        for (int x = 1; x <= w; ++x) at(x, y) += at(x - 1, y) + at(x, y - 1) - at(x - 1, y - 1);
    spans_.clear();
    ready_ = true;
}

}  // namespace nv
