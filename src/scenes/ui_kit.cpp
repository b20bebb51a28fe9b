#include "scenes/ui_kit.hpp"

#include "engine/core/node.hpp"
#include "engine/core/rect_transform.hpp"
#include "engine/gfx/button.hpp"
#include "engine/gfx/image.hpp"
#include "engine/gfx/sprites.hpp"
#include "scenes/palette.hpp"

namespace nv::ui {

Node* rect(Node* parent, const std::string& name, Vec2 size, Vec2 pos, Vec2 anchor) {
    Node* n = parent->createChild(name);
    auto* rt = RectTransform::of(n);
    rt->setAnchors(anchor, anchor);
    rt->setSizeDelta(size);
    rt->setAnchoredPosition(pos);
    return n;
}

Image* image(Node* n, const char* sprite, Color c) {
    auto* img = n->addComponent<Image>(sprite ? Sprites::named(sprite) : nullptr, c);
    if (sprite && (std::string(sprite) == "panel" || std::string(sprite) == "pill")) img->type = ImageType::Sliced;
    return img;
}

Text* label(Node* n, const std::string& s, float size, Color c, FontStyle style, HAlign h) {
    auto* t = n->addComponent<Text>(s, size, style, c);
    t->setAlignment(h, VAlign::Middle);
    return t;
}

Button* pillButton(Node* parent, const std::string& name, const std::string& caption, Vec2 size, Vec2 pos, Color c) {
    Node* b = rect(parent, name, size, pos);
    auto* img = image(b, "pill", c);
    auto* btn = b->addComponent<Button>();
    btn->targetGraphic = img;
    Node* cap = rect(b, "caption", size);
    label(cap, caption, size.y * 0.42f, palette::kText);
    return btn;
}

Button* iconButton(Node* parent, const std::string& name, const char* icon, float size, Vec2 pos, Vec2 anchor) {
    Node* b = rect(parent, name, {size, size}, pos, anchor);
    auto* ring = image(b, "ring", palette::kPanelEdge);
    image(rect(b, "fill", {size * 0.86f, size * 0.86f}), "disc", palette::kPanel);
    image(rect(b, "icon", {size * 0.46f, size * 0.46f}), icon, palette::kText)->raycastTarget = false;
    auto* btn = b->addComponent<Button>();
    btn->targetGraphic = ring;
    return btn;
}

}  // namespace nv::ui
