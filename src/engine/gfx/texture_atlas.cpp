#include "engine/gfx/texture_atlas.hpp"

#include <algorithm>

namespace nv {

namespace {
// Enough history for a renderer that skipped a few frames; older readers upload everything.
constexpr size_t kMaxLoggedChanges = 512;
}  // namespace

TextureAtlas::TextureAtlas(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * static_cast<size_t>(height), 0u) {}

bool TextureAtlas::allocate(int w, int h, int padding, PixelRect& out) {
    const int pw = w + 2 * padding, ph = h + 2 * padding;
    if (pw > width_) return false;
    // Best fit: the lowest shelf that is tall enough and not wasting more than half of its height.
    Shelf* best = nullptr;
    for (auto& s : shelves_)
        if (s.h >= ph && s.h <= ph * 2 && s.x + pw <= width_ && (!best || s.h < best->h)) best = &s;
    if (!best) {
        if (nextShelfY_ + ph > height_) return false;
        shelves_.push_back({nextShelfY_, ph, 0});
        nextShelfY_ += ph;
        best = &shelves_.back();
    }
    out = {best->x + padding, best->y + padding, w, h};
    best->x += pw;
    return true;
}

void TextureAtlas::setReleaseMark() {
    markShelfCount_ = static_cast<int>(shelves_.size());
    markY_ = nextShelfY_;
    // Shelves below the mark are closed so later areas never share them.
    for (auto& s : shelves_) s.x = width_;
}

void TextureAtlas::releaseFromMark() {
    shelves_.resize(static_cast<size_t>(markShelfCount_));
    nextShelfY_ = markY_;
    std::fill(pixels_.begin() + static_cast<std::ptrdiff_t>(markY_) * width_, pixels_.end(), 0u);
    markDirty({0, markY_, width_, height_ - markY_});
}

void TextureAtlas::markDirty(const PixelRect& r) {
    ++version_;
    log_.push_back({version_, r});
    if (log_.size() > kMaxLoggedChanges) {
        log_.erase(log_.begin(), log_.begin() + static_cast<std::ptrdiff_t>(kMaxLoggedChanges / 2));
        oldestLogged_ = log_.front().version;
    }
}

bool TextureAtlas::changesSince(uint64_t v, PixelRect& bounds, bool& full) const {
    full = false;
    if (v >= version_) return false;
    if (v + 1 < oldestLogged_) {
        full = true;
        bounds = {0, 0, width_, height_};
        return true;
    }
    int x0 = width_, y0 = height_, x1 = 0, y1 = 0;
    for (auto it = log_.rbegin(); it != log_.rend() && it->version > v; ++it) {
        x0 = std::min(x0, it->rect.x);
        y0 = std::min(y0, it->rect.y);
        x1 = std::max(x1, it->rect.x + it->rect.w);
        y1 = std::max(y1, it->rect.y + it->rect.h);
    }
    if (x1 <= x0 || y1 <= y0) return false;
    bounds = {x0, y0, x1 - x0, y1 - y0};
    return true;
}

}  // namespace nv
