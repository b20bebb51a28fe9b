#pragma once
// A sprite in world space, centred on its node.
#include "engine/gfx/renderable.hpp"
#include "engine/gfx/sprite.hpp"

namespace nv {

enum class SpriteDrawMode { Simple, Sliced };

class SpriteRenderer : public BehaviourOf<SpriteRenderer, Renderable> {
public:
    SpriteRenderer() = default;
    explicit SpriteRenderer(const Sprite* s, Color c = Color::white(), int order = 0) : sprite(s) {
        color = c;
        sortingOrder = order;
    }

    const Sprite* sprite = nullptr;
    /// Size in local units; zero means the sprite's natural size.
    Vec2 size{0, 0};
    bool flipX = false;
    bool flipY = false;
    /// Sliced keeps the sprite's borders at their natural size while `size` stretches the middle.
    SpriteDrawMode drawMode = SpriteDrawMode::Simple;

    /// The drawn size in local units.
    Vec2 drawnSize() const;
    void emit(DrawContext& ctx) override;
};

}  // namespace nv
