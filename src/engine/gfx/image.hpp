#pragma once
// An interface picture drawn over its node's layout rectangle.
#include "engine/gfx/renderable.hpp"
#include "engine/gfx/sprite.hpp"

namespace nv {

enum class ImageType {
    Simple,  ///< the sprite stretched over the rectangle
    Sliced,  ///< borders kept, middle stretched (panels, pills)
    Filled,  ///< the sprite cut at fillAmount from the left (progress bars)
};

class Image : public BehaviourOf<Image, Renderable> {
public:
    Image() = default;
    explicit Image(const Sprite* s, Color c = Color::white(), ImageType t = ImageType::Simple) : sprite(s), type(t) {
        color = c;
    }

    /// The picture; null draws a plain rectangle of the colour.
    const Sprite* sprite = nullptr;
    ImageType type = ImageType::Simple;
    /// Share of the width drawn from the left, 0..1 (Filled; also cuts a Sliced picture).
    float fillAmount = 1.0f;
    /// Canvas units per sprite pixel at the borders of a Sliced picture.
    float pixelsPerUnitMultiplier = 1.0f;
    /// Takes touches: widgets under it get none, and a button it belongs to gets them.
    bool raycastTarget = true;

    bool isRaycastTarget() const override { return raycastTarget; }
    void emit(DrawContext& ctx) override;
};

}  // namespace nv
