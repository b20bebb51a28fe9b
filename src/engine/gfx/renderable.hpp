#pragma once
// The base of every component the renderer draws: a colour, a tint that
// widgets set for their states, and a sorting order for world-space drawing.
#include "engine/core/behaviour.hpp"
#include "engine/core/math_types.hpp"

namespace nv {

struct DrawContext;
class Canvas;

class Renderable : public Behaviour {
public:
    /// The component's colour, alpha included.
    Color color = Color::white();
    /// Multiplies `color` when drawn; buttons set it for their normal, pressed and disabled states.
    Color tint = Color::white();
    /// World-space drawing order: lower first; equal orders keep hierarchy order. Ignored under a canvas.
    int sortingOrder = 0;

    /// The colour as drawn: colour times tint.
    Color drawnColor() const { return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a}; }
    void setAlpha(float a) { color.a = a; }

    /// Adds this component's quads to the frame.
    virtual void emit(DrawContext& ctx) = 0;
    /// True when this graphic takes touches for the widgets (Image and Text with raycastTarget).
    virtual bool isRaycastTarget() const { return false; }
    /// The canvas behind this interface, when it is one (the renderer walks canvases apart).
    virtual Canvas* asCanvas() { return nullptr; }

protected:
    Renderable() { drawn_ = true; }
    Renderable(const Renderable&) = default;
};

}  // namespace nv
