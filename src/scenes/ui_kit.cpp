/*
 * Builds the common interface pieces out of nodes, pictures, labels and buttons. Nearly everything
 * starts with rect(), which makes and places a child node, and then image() or label() puts a
 * component on it; the larger helpers combine these. Later children are laid over earlier ones, so
 * the order of creation is part of the look. Some children are found again by name, such as
 * "caption" and "edge", so those names must stay. The helpers keep no state between calls.
 */
#include "scenes/ui_kit.hpp"

#include "engine/core/node.hpp"
#include "engine/core/rect_transform.hpp"
#include "engine/gfx/button.hpp"
#include "engine/gfx/image.hpp"
#include "engine/gfx/slider.hpp"
#include "engine/gfx/sprites.hpp"
#include "scenes/palette.hpp"
#include "scenes/translations.hpp"
#include "screens/audio_player.hpp"

namespace nv::ui {

Node* rect(Node* parent, const std::string& name, Vec2 size, Vec2 pos, Vec2 anchor) {
    Node* n = parent->createChild(name);
    auto* rt = RectTransform::of(n);
    // Both anchors are the same point, so the size delta is the full size and the rectangle does
    // not stretch with its parent.
    rt->setAnchors(anchor, anchor);
    rt->setSizeDelta(size);
    rt->setAnchoredPosition(pos);
    return n;
}

// A null sprite name gives an image without a sprite. Any other name must be one that
// Sprites::named resolves, as the border is read from its result at once. A sprite with a border
// is drawn sliced, which keeps its corners in shape when it is stretched.
Image* image(Node* n, const char* sprite, Color c) {
    auto* img = n->addComponent<Image>(sprite ? Sprites::named(sprite) : nullptr, c);
    if (sprite && Sprites::named(sprite)->border.any()) img->type = ImageType::Sliced;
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
    // The letters follow the button's height: a 112 high pill gets a caption of about 47.
    label(cap, caption, size.y * 0.42f, palette::kText);
    return btn;
}

Button* wordButton(Node* parent, const std::string& name, const std::string& caption, Vec2 size, Vec2 pos, Color c) {
    Button* b = pillButton(parent, name, caption, size, pos, c);
    // Relies on pillButton() naming its label node "caption".
    translate(b->node()->find("caption"), caption);
    return b;
}

Button* iconButton(Node* parent, const std::string& name, const char* icon, float size, Vec2 pos, Vec2 anchor) {
    Node* b = rect(parent, name, {size, size}, pos, anchor);
    auto* ring = image(b, "ring", palette::kPanelEdge);
    // The disc covers 0.86 of the ring's size, so at size 100 a rim 7 wide stays visible all
    // round.
    image(rect(b, "fill", {size * 0.86f, size * 0.86f}), "disc", palette::kPanel);
    image(rect(b, "icon", {size * 0.46f, size * 0.46f}), icon, palette::kText)->raycastTarget = false;
    auto* btn = b->addComponent<Button>();
    btn->targetGraphic = ring;
    return btn;
}

Switch toggle(Node* parent, const std::string& name, Vec2 pos) {
    constexpr Vec2 kTrack{132, 72};
    constexpr float kKnob = 58;
    Switch s;
    Node* b = rect(parent, name, kTrack, pos);
    // The switch's own area takes the press: either look may be hidden.
    image(b, "white", Color{0, 0, 0, 0});
    // The off look is made first so that the on look, made later with the same size, hides it
    // completely when active. The caller gets both nodes and switches them itself.
    s.off = rect(b, "off", kTrack);
    image(s.off, "pill", Color::hex(0x262e6e));
    // With the knob 30 off centre, its outer edge is at 30 + 29 = 59 of the track's half width of
    // 66. That leaves 7 at the end, the same as above and below: (72 - 58) / 2.
    s.offKnob = image(rect(s.off, "knob", {kKnob, kKnob}, {-30, 0}), "disc", palette::kText);
    s.offKnob->raycastTarget = false;
    s.on = rect(b, "on", kTrack);
    image(s.on, "pill", palette::kGreen)->raycastTarget = false;
    image(rect(s.on, "knob", {kKnob, kKnob}, {30, 0}), "disc", palette::kText)->raycastTarget = false;
    s.button = b->addComponent<Button>();
    // The two looks show the state, so the button has no graphic of its own to tint.
    s.button->transition = Transition::None;
    return s;
}

Button* roundButton(Node* parent, const std::string& name, const char* icon, Color ring, const std::string& caption,
                    Vec2 pos) {
    constexpr float kSize = 112;
    Node* b = rect(parent, name, {kSize + 60, kSize + 60}, pos);
    // The face is raised by 18 to make room for the caption. Its lower edge is at 18 - 56 = -38,
    // and the caption, centred at -62 and 36 high, starts at -44, which leaves a gap of 6.
    Node* face = rect(b, "face", {kSize, kSize}, {0, 18});
    image(rect(face, "glow", {kSize * 1.6f, kSize * 1.6f}), "glow_disc", ring.withAlpha(0.25f))->raycastTarget = false;
    image(face, "disc", palette::kPanel);
    image(rect(face, "ring", {kSize, kSize}), "ring", ring)->raycastTarget = false;
    image(rect(face, "icon", {kSize * 0.5f, kSize * 0.5f}), icon, ring)->raycastTarget = false;
    word(rect(b, "caption", {kSize + 60, 36}, {0, -(kSize * 0.5f) - 6}), caption, 26, palette::kTextDim);
    auto* btn = b->addComponent<Button>();
    // The visible disc reacts to the press, not the transparent picture that catches it.
    btn->targetGraphic = face->getComponent<Image>();
    // The whole cell takes the press, caption included.
    image(b, "white", Color{0, 0, 0, 0});
    return btn;
}

Node* screenPanel(Node* canvas, const std::string& name, Vec2 size, Vec2 pos) {
    Node* panel = rect(canvas, name, size, pos);
    image(panel, "panel", palette::kPanel);
    // The wheel and gift screens look this child up by its name to recolour it.
    image(rect(panel, "edge", size), "panel_outline", palette::kPanelEdge)->raycastTarget = false;
    return panel;
}

Slider* progressBar(Node* parent, const std::string& name, Vec2 size, Vec2 pos, Color fill) {
    Node* bar = rect(parent, name, size, pos);
    image(bar, "pill", palette::kNightDeep)->raycastTarget = false;
    // The area is 12 smaller each way, leaving a dark border of 6 around the fill: a 270 by 30 bar
    // has a fill area of 258 by 18.
    Node* area = rect(bar, "fillArea", {size.x - 12, size.y - 12});
    Node* f = rect(area, "fill", {0, 0});
    RectTransform::of(f)->stretchToParent();
    image(f, "pill", fill)->raycastTarget = false;
    auto* slider = bar->addComponent<Slider>();
    // The bar only displays a value, so dragging it is turned off.
    slider->setInteractable(false);
    slider->transition = Transition::None;
    slider->fillRect = f;
    slider->setValue(0);
    return slider;
}

Node* title(Node* parent, Vec2 pos, float size) {
    Node* t = rect(parent, "title", {size * 7.0f, size * 1.3f}, pos);
    // Each word gets a halo first and its letters second, so the glow stays behind them. All
    // measures are multiples of the title size, so the title scales as one piece.
    auto neon = [&](const char* name, const char* text, float x, Color c) {
        Node* halo = rect(t, std::string(name) + "Glow", {size * 5, size * 2.4f}, {x, 0});
        image(halo, "glow_disc", c.withAlpha(0.12f))->raycastTarget = false;
        // Neon tubes: a dark letter inside a bright outline, over a soft halo.
        Text* w = label(rect(t, name, {size * 4, size * 1.3f}, {x, 0}), text, size, palette::kText);
        // Replaces the colour given to label() with one 72% of the way from the neon colour to the
        // night colour.
        w->color = lerp(c, palette::kNightDeep, 0.72f);
        w->outlineWidth = size * 0.035f;
        w->outlineColor = c;
    };
    // The shifts differ because the words differ in length. At size 100 the boxes are 400 wide:
    // this one ends at -39 and the next begins at -21, so they do not overlap.
    neon("neon", "NEON", -size * 2.39f, palette::kCyan);
    neon("volley", "VOLLEY", size * 1.79f, palette::kPink);
    return t;
}

void clicks(Button* button, audioPlayer* player) {
    if (!button || !player) return;
    // The handler keeps a handle, not the raw pointer, so a press after the player is gone just
    // makes no sound.
    Handle<audioPlayer> p(player);
    button->onClick.add([p] {
        if (audioPlayer* a = p.get()) a->play(0);
    });
}

// Places the children once per call, so the row needs another call after a child is shown or
// hidden. Heights are kept; a null row is ignored.
void spaceEvenly(Node* row) {
    if (!row) return;
    std::vector<Node*> shown;
    for (const auto& c : row->children())
        if (c->activeSelf()) shown.push_back(c.get());
    const float width = RectTransform::of(row)->rect().w;
    // Each shown child gets an equal slot and sits in its middle: a width of 600 with three
    // children gives slots of 200 and centres at -200, 0 and 200. An empty row skips the division.
    const float step = shown.empty() ? 0 : width / static_cast<float>(shown.size());
    for (size_t i = 0; i < shown.size(); ++i) {
        auto* rt = RectTransform::of(shown[i]);
        // The positions are measured from the row's centre, so the anchors are moved there first.
        rt->setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rt->setAnchoredPosition({-width * 0.5f + step * (static_cast<float>(i) + 0.5f), rt->anchoredPosition().y});
    }
}

}  // namespace nv::ui
