#pragma once
// A picture in an atlas: where it lies, how big it is in world units, and the
// borders that stay unscaled when it is drawn sliced.
#include <string>

#include "engine/core/math_types.hpp"
#include "engine/gfx/texture_atlas.hpp"

namespace nv {

/// Borders of a sliced sprite in sprite pixels.
struct SpriteBorder {
    float left = 0, bottom = 0, right = 0, top = 0;
    bool any() const { return left > 0 || bottom > 0 || right > 0 || top > 0; }
};

/// One sprite: an area of an atlas. Immutable once made; components point at it.
struct Sprite {
    std::string name;
    const TextureAtlas* atlas = nullptr;
    PixelRect pixels;           ///< the area in the atlas
    float pixelsPerUnit = 100;  ///< natural world size = pixels / pixelsPerUnit
    SpriteBorder border;        ///< for sliced drawing
    /// The picture looks the same at any rotation (discs, rings, dots): turned quads are drawn upright,
    /// which keeps the software rasteriser on its fast, filtered path.
    bool rotationInvariant = false;
    /// Texture coordinates of the area: u0,v0 top-left, u1,v1 bottom-right.
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;

    /// The natural size in world (or local) units.
    Vec2 naturalSize() const { return {pixels.w / pixelsPerUnit, pixels.h / pixelsPerUnit}; }
    /// Sets u0..v1 from `pixels` and the atlas size.
    void computeUv();
};

}  // namespace nv
