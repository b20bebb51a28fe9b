#pragma once
// A text label, usable under a canvas (sizes in canvas units, laid out in the
// node's rectangle) and in world space (sizes in local units, aligned about
// the node's origin, or in its rectangle when it has one). Glyphs come from
// the shared glyph atlas; the laid-out quads are cached per string, size and
// raster step, so an unchanged label costs four corners per glyph a frame.
#include <string>
#include <vector>

#include "engine/gfx/glyph_cache.hpp"
#include "engine/gfx/renderable.hpp"

namespace nv {

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

class Text : public BehaviourOf<Text, Renderable> {
public:
    Text() = default;
    explicit Text(std::string s, float size = 36, FontStyle st = FontStyle::Bold, Color c = Color::white());
    Text(const Text& o);

    const std::string& text() const { return text_; }
    void setText(std::string s);
    float fontSize() const { return fontSize_; }
    void setFontSize(float s);
    FontStyle fontStyle() const { return style_; }
    void setFontStyle(FontStyle s);
    HAlign hAlign() const { return hAlign_; }
    VAlign vAlign() const { return vAlign_; }
    void setAlignment(HAlign h, VAlign v);
    /// Baseline-to-baseline distance as a multiple of the font's line skip.
    float lineSpacing() const { return lineSpacing_; }
    void setLineSpacing(float s);

    /// Takes touches like an Image (off by default: labels do not block widgets).
    bool raycastTarget = false;
    /// An outline drawn under the text (neon titles): eight offset copies this far out, in local units; 0 = none.
    float outlineWidth = 0;
    Color outlineColor = Color::black();

    /// The width of the widest line in local units.
    float preferredWidth();
    /// The height of the text block (cap of the first line to the last baseline) in local units.
    float preferredHeight();

    bool isRaycastTarget() const override { return raycastTarget; }
    void emit(DrawContext& ctx) override;
    /// Scene dumps show what the label says.
    std::string dumpText() const override { return text_; }

private:
    struct GlyphQuad {
        float x0, y0, x1, y1;  // local units, y up
        float u0, v0, u1, v1;
    };
    void layout(int bucket, const Rect& rect, bool hasRect);

    std::string text_;
    float fontSize_ = 36;
    FontStyle style_ = FontStyle::Bold;
    HAlign hAlign_ = HAlign::Center;
    VAlign vAlign_ = VAlign::Middle;
    float lineSpacing_ = 1.0f;

    // Layout cache.
    std::vector<GlyphQuad> quads_;
    bool dirty_ = true;
    int cachedBucket_ = 0;
    uint32_t cachedGeneration_ = 0;
    Rect cachedRect_{};
    bool cachedHasRect_ = false;
    float width_ = 0, height_ = 0;  // local units at the cached layout
};

}  // namespace nv
