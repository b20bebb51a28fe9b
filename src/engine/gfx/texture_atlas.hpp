#pragma once
// One big RGBA picture in memory that sprites and glyphs are packed into, so a
// whole frame samples a single texture. Renderers upload it (and later the
// parts that changed) to their own texture.
#include <cstdint>
#include <vector>

namespace nv {

/// Pixel rectangle in an atlas, origin at the top-left corner.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
};

/// A CPU-side atlas of straight-alpha 0xAARRGGBB pixels with a shelf packer.
class TextureAtlas {
public:
    TextureAtlas(int width, int height);
    TextureAtlas(const TextureAtlas&) = delete;
    TextureAtlas& operator=(const TextureAtlas&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    const uint32_t* pixels() const { return pixels_.data(); }
    uint32_t* pixels() { return pixels_.data(); }
    /// Bytes per row of pixels().
    int pitch() const { return width_ * 4; }

    /// Reserves a w x h area with `padding` clear pixels around it; false when full.
    bool allocate(int w, int h, int padding, PixelRect& out);
    /// Everything allocated from now on may be released at once by releaseFromMark().
    void setReleaseMark();
    /// Clears and frees every area allocated after the release mark.
    void releaseFromMark();

    /// Records that a region changed; bumps the version.
    void markDirty(const PixelRect& r);
    /// Increases on every change; renderers compare it with what they uploaded.
    uint64_t version() const { return version_; }
    /// The bounds of every change after `version`; false when there is none. `full` is set when the log no longer
    /// reaches back that far.
    bool changesSince(uint64_t version, PixelRect& bounds, bool& full) const;

private:
    struct Shelf {
        int y, h, x;
    };
    struct Change {
        uint64_t version;
        PixelRect rect;
    };
    int width_, height_;
    std::vector<uint32_t> pixels_;
    std::vector<Shelf> shelves_;
    int nextShelfY_ = 0;
    int markShelfCount_ = 0;
    int markY_ = 0;
    uint64_t version_ = 1;
    uint64_t oldestLogged_ = 1;
    std::vector<Change> log_;
};

}  // namespace nv
