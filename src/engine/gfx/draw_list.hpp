#pragma once
// The vertex batches of one frame: quads in output pixels with vertex colours,
// grouped into one batch per run of the same texture so the renderer submits a
// handful of SDL_RenderGeometry calls. Buffers are kept between frames.
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "engine/core/math_types.hpp"
#include "engine/core/node.hpp"
#include "engine/gfx/sprite.hpp"

namespace nv {

/// A run of triangles that share one texture.
struct DrawBatch {
    const TextureAtlas* atlas = nullptr;
    int firstVertex = 0, vertexCount = 0;
    int firstIndex = 0, indexCount = 0;
};

/// Axis-aligned clip rectangle in output pixels (y down).
struct ClipRect {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

class DrawList {
public:
    /// Starts a new frame for an output of w x h pixels (quads wholly outside are dropped).
    void begin(int outputWidth, int outputHeight);
    /// Clips the following quads (null: no clip). Axis-aligned quads are cut exactly; others are kept or dropped whole.
    void setClip(const ClipRect* clip);
    const ClipRect* clip() const { return hasClip_ ? &clip_ : nullptr; }

    /// A quad with corners p[0..3] (bottom-left, top-left, top-right, bottom-right of the picture) and their texture
    /// coordinates.
    void quad(const TextureAtlas* atlas, const Vec2 p[4], const Vec2 uv[4], SDL_Color c);
    /// The same with one colour per corner.
    void quad(const TextureAtlas* atlas, const Vec2 p[4], const Vec2 uv[4], const SDL_Color c[4]);

    const std::vector<SDL_Vertex>& vertices() const { return vertices_; }
    const std::vector<int>& indices() const { return indices_; }
    const std::vector<DrawBatch>& batches() const { return batches_; }
    int quadCount() const { return quads_; }

    /// Converts a colour to 8-bit channels, clamped and rounded.
    static SDL_Color toSdl(const Color& c);

private:
    DrawBatch& batchFor(const TextureAtlas* atlas);

    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<DrawBatch> batches_;
    ClipRect clip_;
    bool hasClip_ = false;
    float outW_ = 0, outH_ = 0;
    int quads_ = 0;
};

/// What a component needs to add its quads: the draw list and its local -> output-pixel transform.
struct DrawContext {
    DrawList& list;
    Affine toOutput;           ///< local units -> output pixels (y down)
    float pixelsPerUnit = 1;   ///< output pixels per local unit along the local y axis (text raster size)
    bool screenSpace = false;  ///< under a screen canvas
    bool hasRect = false;      ///< the node has a layout rectangle
    Rect rect;                 ///< that rectangle in local units

    /// A sprite stretched over `r` (local units), optionally flipped, with one colour.
    void sprite(const Sprite* s, const Rect& r, const Color& c, bool flipX = false, bool flipY = false);
    /// Part of a sprite: the texture area between fractions (fu0, fv0) and (fu1, fv1) of the sprite (v from the top)
    /// over `r`.
    void spritePart(const Sprite* s, const Rect& r, float fu0, float fv0, float fu1, float fv1, const Color& c);
    /// A sprite cut in nine: its borders keep `borderScale` local units per sprite pixel, the middle stretches.
    void sliced(const Sprite* s, const Rect& r, float borderScale, const Color& c, float fillAmount = 1.0f);
    /// A quad given by local corners and texture coordinates.
    void localQuad(const TextureAtlas* atlas, const Vec2 corners[4], const Vec2 uv[4], SDL_Color c);
};

}  // namespace nv
