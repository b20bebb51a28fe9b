/*
 * Paints the built-in pictures once, when the shared set is first requested, and then hands them
 * out by name. Each picture takes the same path: add() reserves an atlas area and registers the
 * sprite, a painter of the requested size draws it, and copyTo() writes it into the area. The
 * white block is made first because get() falls back to it for unknown names. Sprites are
 * allocated one by one, so pointers to them stay valid while the list grows.
 */
#include "engine/gfx/sprites.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <chrono>
#include <functional>

#include "engine/core/log.hpp"
#include "engine/gfx/resource_file.hpp"
#include "engine/gfx/sprite_painter.hpp"

namespace nv {

namespace {
// 2048 x 2048 holds every sprite (about an eighth of it) and thousands of
// glyphs at several sizes, and is within every GPU's texture limit.
constexpr int kAtlasSize = 2048;
constexpr int kSpritePadding = 2;  // clear pixels around each sprite: filtering must not read a neighbour

// The brick square as drawn by "outline" and "filled": half-size and corner
// radius in painter units of a picture that spans one world unit.
constexpr float kBrickHalf = 0.86f;
constexpr float kBrickCorner = 0.24f;
constexpr float kBrickStroke = 0.11f;  // about 6 screen pixels on a brick 110 pixels wide

const Color kWhite = Color::white();

/// An 8-bit mask of one glyph of the bundled bold font, trimmed to its ink.
struct GlyphMask {
    // Rows are packed without padding, so the row pitch equals w. No ink or a failed load leaves
    // this empty with w and h at 0.
    std::vector<unsigned char> alpha;
    int w = 0, h = 0;
};

// Renders the glyph, finds the bounding box of its nonzero alpha and copies just that box. Every
// failure leads to the same empty mask, so callers need no separate error path.
GlyphMask boldGlyphMask(char32_t cp, int pixelSize) {
    GlyphMask out;
    auto data = readResourceFile("fonts/DejaVuSans-Bold.ttf");
    if (!data || TTF_Init() != 0) return out;
    // The 1 makes SDL_ttf close the stream together with the font. The stream reads straight from
    // `data`, which must therefore outlive the font.
    if (TTF_Font* f = TTF_OpenFontRW(SDL_RWFromConstMem(data->data(), static_cast<int>(data->size())), 1, pixelSize)) {
        if (SDL_Surface* s = TTF_RenderGlyph32_Blended(f, cp, SDL_Color{255, 255, 255, 255})) {
            // The conversion fixes the layout, so alpha is in the top byte whatever format the
            // renderer returned.
            if (SDL_Surface* a = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0)) {
                // The box starts inside out, so the first inked pixel sets all four bounds; x1
                // stays -1 if there is none.
                int x0 = a->w, y0 = a->h, x1 = -1, y1 = -1;
                auto at = [a](int x, int y) {
                    // The pitch counts bytes and may include row padding, so the row is found with
                    // a byte pointer before the cast to 32-bit pixels.
                    return static_cast<unsigned char>(
                        reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(a->pixels) + y * a->pitch)[x] >>
                        24);
                };
                for (int y = 0; y < a->h; ++y)
                    for (int x = 0; x < a->w; ++x)
                        if (at(x, y)) {
                            x0 = std::min(x0, x);
                            x1 = std::max(x1, x);
                            y0 = std::min(y0, y);
                            y1 = std::max(y1, y);
                        }
                if (x1 >= x0) {
                    // Both bounds are inclusive: ink in columns 10 to 40 is 31 wide.
                    out.w = x1 - x0 + 1;
                    out.h = y1 - y0 + 1;
                    out.alpha.resize(static_cast<size_t>(out.w) * static_cast<size_t>(out.h));
                    for (int y = 0; y < out.h; ++y)
                        for (int x = 0; x < out.w; ++x)
                            out.alpha[static_cast<size_t>(y * out.w + x)] = at(x0 + x, y0 + y);
                }
                SDL_FreeSurface(a);
            }
            SDL_FreeSurface(s);
        }
        TTF_CloseFont(f);
    }
    // Balances the successful TTF_Init() above; the font has to be closed before this.
    TTF_Quit();
    return out;
}

/// Negative inside the wedge between the rays at angles a0 and a1 (degrees, a0 < a1, less than 180 apart).
float wedge(Vec2 p, float a0, float a1) {
    // Unit vectors make the cross products below true distances to the rays' lines.
    const Vec2 r0{std::cos(a0 * kDeg2Rad), std::sin(a0 * kDeg2Rad)};
    const Vec2 r1{std::cos(a1 * kDeg2Rad), std::sin(a1 * kDeg2Rad)};
    // The larger of two half-plane distances is their intersection. For 0 and 90 degrees, p =
    // (0.5, 0.2) gives max(-0.2, -0.5) = -0.2: inside, nearest to the lower ray.
    return std::max(-r0.cross(p), -p.cross(r1));
}
}  // namespace

// The local static is built on the first call, so that call pays for painting everything; C++
// makes this initialisation thread-safe.
Sprites& Sprites::shared() {
    static Sprites sprites;
    return sprites;
}

// The list owns the sprite and the map only points at it. Adding a name again redirects the lookup
// to the newer sprite, while the older one stays in the list and its pointers stay valid.
Sprite* Sprites::add(std::string name, int w, int h, float ppu, SpriteBorder border) {
    auto s = std::make_unique<Sprite>();
    s->name = name;
    s->atlas = &atlas_;
    s->pixelsPerUnit = ppu;
    s->border = border;
    if (!atlas_.allocate(w, h, kSpritePadding, s->pixels)) {
        logError("sprites: atlas full at '{}'", name);
        s->pixels = white_ ? white_->pixels : PixelRect{};
    }
    // Has to follow the choice of the pixel area, from which the coordinates are derived.
    s->computeUv();
    Sprite* raw = s.get();
    byName_[name] = raw;
    sprites_.push_back(std::move(s));
    return raw;
}

Sprites::Sprites() : atlas_(kAtlasSize, kAtlasSize) {
    const auto t0 = std::chrono::steady_clock::now();
    // The returned pointer lets the constructor adjust a sprite after painting, for example to set
    // rotationInvariant or trim its area.
    auto paint = [this](std::string name, int w, int h, float ppu, SpriteBorder border,
                        const std::function<void(SpritePainter&)>& fn) {
        Sprite* s = add(std::move(name), w, h, ppu, border);
        SpritePainter p(w, h);
        fn(p);
        p.copyTo(atlas_, s->pixels);
        return s;
    };
    // 128 pixels at 128 per unit make an icon one world unit wide, and one painter unit is 64
    // pixels or half a world unit.
    auto icon = [&](std::string name, const std::function<void(SpritePainter&)>& fn) {
        return paint(std::move(name), 128, 128, 128, {}, fn);
    };

    // An 8 x 8 white block whose inner 4 x 4 is the sprite: filtered sampling at the sprite's edges
    // still reads white, so a plain rectangle stretched over the screen keeps sharp, solid edges.
    {
        // A constant distance of -1 is inside everywhere, so all 64 pixels become opaque. At 4
        // pixels per unit the trimmed 4 x 4 sprite measures exactly one world unit.
        Sprite* w = paint("white", 8, 8, 4, {}, [](SpritePainter& p) { p.fill([](Vec2) { return -1.0f; }, kWhite); });
        w->pixels = {w->pixels.x + 2, w->pixels.y + 2, 4, 4};
        // add() computed the coordinates for the full 8 x 8 block, so they must be renewed after
        // trimming.
        w->computeUv();
        white_ = w;
    }

    // Shared by "outline" and "filled", so both have the same edge and can lie on top of each
    // other.
    auto brick = [](Vec2 p) { return sdf::roundBox(p, {0, 0}, {kBrickHalf, kBrickHalf}, kBrickCorner); };
    icon("outline", [&](SpritePainter& p) {
        // The glow goes down first and the crisp stroke over it. Its falloff of 0.045 units is
        // about 3 pixels, measured from the band and not from the brick.
        p.glow([&](Vec2 q) { return sdf::outline(brick(q), kBrickStroke); }, kWhite.withAlpha(0.45f), 0.045f);
        p.stroke(brick, kBrickStroke, kWhite);
    });
    icon("filled", [&](SpritePainter& p) { p.fill(brick, kWhite); });
    // 1.5 units across, so one painter unit is 0.75 world units: the brick square is kBrickHalf * 0.5 / 0.75.
    paint("glow", 192, 192, 128, {}, [&](SpritePainter& p) {
        // Converts icon units to this picture's larger ones. The half-size 0.86 becomes 0.573, and
        // 0.573 * 96 pixels equals 0.86 * 64: about 55 pixels in both pictures, at the same pixels
        // per unit.
        constexpr float k = 0.5f / 0.75f;
        // The light peaks on the brick's edge and falls both ways, faster inwards, so the middle
        // is almost clear.
        p.glow(
            [&](Vec2 q) {
                return sdf::roundBox(q, {0, 0}, {kBrickHalf * k, kBrickHalf * k}, kBrickCorner * k);
            },
            kWhite.withAlpha(0.9f), 0.11f, 0.05f);
    });

    // The radius stops about 2 pixels short of the picture's edge, which leaves room for the
    // anti-aliased rim.
    paint("disc", 64, 64, 64, {}, [](SpritePainter& p) {
        p.fill([](Vec2 q) { return sdf::circle(q, {0, 0}, 0.94f); }, kWhite);
    })->rotationInvariant = true;
    // Spans two world units, so a painter unit equals a world unit here. No inner radius is
    // passed, so the core of radius 0.42 stays at full strength.
    paint("glow_disc", 128, 128, 64, {}, [](SpritePainter& p) {
        p.glow([](Vec2 q) { return sdf::circle(q, {0, 0}, 0.42f); }, kWhite.withAlpha(0.9f), 0.2f);
    })->rotationInvariant = true;
    // The band is centred on the radius and covers 0.785 to 0.915.
    icon("ring", [](SpritePainter& p) {
        p.stroke([](Vec2 q) { return sdf::circle(q, {0, 0}, 0.85f); }, 0.13f, kWhite);
    })->rotationInvariant = true;
    icon("ring_thin", [](SpritePainter& p) {
        p.stroke([](Vec2 q) { return sdf::circle(q, {0, 0}, 0.9f); }, 0.07f, kWhite);
    })->rotationInvariant = true;
    icon("star", [](SpritePainter& p) {
        // Subtracting 0.02 from the distance grows the shape by that much and rounds its tips. The
        // centre sits lower because a five-pointed star reaches further up than down.
        p.fill([](Vec2 q) { return sdf::star(q, {0, -0.06f}, 0.98f, 0.44f, 5) - 0.02f; }, kWhite);
    });
    icon("star_outline", [](SpritePainter& p) {
        // Smaller radii than the filled star, since half of the stroke's width lies outside the
        // shape.
        p.stroke([](Vec2 q) { return sdf::star(q, {0, -0.06f}, 0.9f, 0.41f, 5); }, 0.1f, kWhite);
    });
    icon("bolt", [](SpritePainter& p) {
        p.fill(
            [](Vec2 q) {
                // The vertices must follow the outline in order; the notches are fine because the
                // distance function accepts concave polygons.
                return sdf::polygon(q, {{0.22f, 0.95f},
                                        {-0.5f, -0.12f},
                                        {-0.04f, -0.12f},
                                        {-0.24f, -0.95f},
                                        {0.52f, 0.16f},
                                        {0.06f, 0.16f}}) -
                       0.02f;
            },
            kWhite);
    });
    icon("arrow", [](SpritePainter& p) {
        p.fill(
            [](Vec2 q) {
                // The head's corners and the shaft share y = 0.16, so one concave outline covers
                // both. The 0.04 offset rounds the outer corners and raises the tip to 0.92.
                return sdf::polygon(q, {{0, 0.88f},
                                        {0.7f, 0.16f},
                                        {0.24f, 0.16f},
                                        {0.24f, -0.84f},
                                        {-0.24f, -0.84f},
                                        {-0.24f, 0.16f},
                                        {-0.7f, 0.16f}}) -
                       0.04f;
            },
            kWhite);
    });
    icon("plus", [](SpritePainter& p) {
        p.fill(
            [](Vec2 q) {
                // Two capsules of equal radius crossing at the centre; their union has no seam
                // because the minimum is taken before filling.
                return sdf::unite(sdf::segment(q, {-0.68f, 0}, {0.68f, 0}, 0.15f),
                                  sdf::segment(q, {0, -0.68f}, {0, 0.68f}, 0.15f));
            },
            kWhite);
    });
    icon("lock", [](SpritePainter& p) {
        p.fill(
            [](Vec2 q) {
                // 0.22 - q.y is negative above y = 0.22, so the intersection keeps only the upper
                // half of the ring.
                const float arc = sdf::intersect(sdf::outline(sdf::circle(q, {0, 0.22f}, 0.36f), 0.15f), 0.22f - q.y);
                // The legs continue the half ring: they stand at its radius, 0.36, and their
                // radius 0.075 is half its width. They end at -0.1, inside the body, whose top is
                // at 0.1.
                const float legs = sdf::unite(sdf::segment(q, {-0.36f, 0.22f}, {-0.36f, -0.1f}, 0.075f),
                                              sdf::segment(q, {0.36f, 0.22f}, {0.36f, -0.1f}, 0.075f));
                const float body = sdf::roundBox(q, {0, -0.38f}, {0.62f, 0.48f}, 0.14f);
                const float hole =
                    sdf::unite(sdf::circle(q, {0, -0.3f}, 0.12f), sdf::segment(q, {0, -0.3f}, {0, -0.55f}, 0.05f));
                // The keyhole is cut from the body before the shackle is joined on, so it stays a
                // real opening through which the background shows.
                return sdf::unite(sdf::unite(arc, legs), sdf::subtract(body, hole));
            },
            kWhite);
    });
    paint("dot", 32, 32, 32, {}, [](SpritePainter& p) {
        p.fill([](Vec2 q) { return sdf::circle(q, {0, 0}, 0.36f); }, kWhite);
    })->rotationInvariant = true;
    paint("dash", 32, 32, 32, {}, [](SpritePainter& p) {
        // Round caps add the radius at both ends, so the dash runs from -0.65 to 0.65.
        p.fill([](Vec2 q) { return sdf::segment(q, {0, -0.5f}, {0, 0.5f}, 0.15f); }, kWhite);
    });
    icon("pause", [](SpritePainter& p) {
        p.fill(
            [](Vec2 q) {
                return sdf::unite(sdf::segment(q, {-0.3f, -0.55f}, {-0.3f, 0.55f}, 0.15f),
                                  sdf::segment(q, {0.3f, -0.55f}, {0.3f, 0.55f}, 0.15f));
            },
            kWhite);
    });
    icon("play", [](SpritePainter& p) {
        // The offset of 0.06 rounds the triangle's corners; the points themselves are set further
        // in to leave room for it.
        p.fill([](Vec2 q) { return sdf::polygon(q, {{-0.42f, 0.68f}, {0.7f, 0}, {-0.42f, -0.68f}}) - 0.06f; }, kWhite);
    });
    icon("home", [](SpritePainter& p) {
        p.fill(
            [](Vec2 q) {
                const float house = sdf::polygon(q, {{0, 0.86f},
                                                     {0.86f, 0.06f},
                                                     {0.6f, 0.06f},
                                                     {0.6f, -0.78f},
                                                     {-0.6f, -0.78f},
                                                     {-0.6f, 0.06f},
                                                     {-0.86f, 0.06f}}) -
                                    0.03f;
                // The door is removed from the shape, not painted over it, so it takes on whatever
                // lies behind the icon.
                return sdf::subtract(house, sdf::roundBox(q, {0, -0.5f}, {0.17f, 0.3f}, 0.06f));
            },
            kWhite);
    });
    icon("close", [](SpritePainter& p) {
        p.fill(
            [](Vec2 q) {
                return sdf::unite(sdf::segment(q, {-0.58f, -0.58f}, {0.58f, 0.58f}, 0.14f),
                                  sdf::segment(q, {-0.58f, 0.58f}, {0.58f, -0.58f}, 0.14f));
            },
            kWhite);
    });
    icon("check", [](SpritePainter& p) {
        p.fill(
            [](Vec2 q) {
                // Both strokes share the point (-0.18, -0.48) and the same radius, which gives a
                // round joint without a gap.
                return sdf::unite(sdf::segment(q, {-0.62f, 0.02f}, {-0.18f, -0.48f}, 0.14f),
                                  sdf::segment(q, {-0.18f, -0.48f}, {0.66f, 0.56f}, 0.14f));
            },
            kWhite);
    });
    icon("rewind", [](SpritePainter& p) {
        p.fill(
            [](Vec2 q) {
                // The wedge opens the ring between 25 and 88 degrees, on the upper right.
                const float arc = sdf::subtract(sdf::outline(sdf::circle(q, {0, 0}, 0.6f), 0.16f), wedge(q, 25, 88));
                // The head's base is centred at y = 0.6, the ring's radius, so it covers the cut
                // end near the top and points right into the gap.
                const float head = sdf::polygon(q, {{0.34f, 0.6f}, {-0.06f, 0.96f}, {-0.06f, 0.24f}}) - 0.02f;
                return sdf::unite(arc, head);
            },
            kWhite);
    });

    // A hand pointing up with its index finger: the tutorials' finger.
    icon("hand", [](SpritePainter& p) {
        p.fill(
            [](Vec2 q) {
                const float finger = sdf::segment(q, {-0.1f, -0.1f}, {-0.1f, 0.72f}, 0.17f);
                const float palm = sdf::roundBox(q, {0.08f, -0.46f}, {0.44f, 0.4f}, 0.22f);
                // The palm's top edge is at -0.06; these circles bulge above it as the folded
                // fingers.
                const float knuckles =
                    sdf::unite(sdf::circle(q, {0.2f, -0.08f}, 0.16f), sdf::circle(q, {0.42f, -0.14f}, 0.15f));
                const float thumb = sdf::segment(q, {-0.3f, -0.42f}, {-0.62f, -0.12f}, 0.14f);
                return sdf::unite(sdf::unite(finger, palm), sdf::unite(knuckles, thumb));
            },
            kWhite);
    });
    icon("gear", [](SpritePainter& p) {
        p.fill(
            [](Vec2 q) {
                // A huge distance is the neutral start for a union, which takes the minimum: the
                // first tooth replaces it.
                float teeth = 1e9f;
                for (int i = 0; i < 8; ++i) {
                    const float a = static_cast<float>(i) * 45.0f * kDeg2Rad;
                    const Vec2 d{std::cos(a), std::sin(a)};
                    // Teeth start at 0.5, inside the body of radius 0.6, so no gap can open
                    // between them; their round tips reach 0.93.
                    teeth = sdf::unite(teeth, sdf::segment(q, d * 0.5f, d * 0.8f, 0.13f));
                }
                const float body = sdf::unite(sdf::circle(q, {0, 0}, 0.6f), teeth);
                // The hole comes last so that it cuts through the body and the teeth together.
                return sdf::subtract(body, sdf::circle(q, {0, 0}, 0.26f));
            },
            kWhite);
    });
    // Darkness with a soft round hole in the middle: an overlay that leaves one spot lit. The hole is
    // small in the picture, so the overlay can be drawn far larger than the screen around its spot.
    paint("spot", 256, 256, 128, {}, [](SpritePainter& p) {
        // Distances scaled down so the one-pixel edge of a fill becomes a wide, soft ramp.
        p.fill([](Vec2 q) { return (0.1f - q.length()) * 0.09f; }, kWhite.withAlpha(0.78f));
    })->rotationInvariant = true;

    // Sliced shapes: one canvas unit per sprite pixel at the borders.
    paint("panel", 96, 96, 100, {32, 32, 32, 32}, [](SpritePainter& p) {
        // One unit is 48 pixels, so the corner radius is 28 pixels. With the margin of about 1
        // pixel the curve ends within the 32-pixel border, and stretching the middle doesn't
        // distort it.
        p.fill([](Vec2 q) { return sdf::roundBox(q, {0, 0}, {0.98f, 0.98f}, 28.0f / 48.0f); }, kWhite);
    });
    paint("panel_outline", 96, 96, 100, {32, 32, 32, 32}, [](SpritePainter& p) {
        // The half-size is smaller than the panel's because 2 of the stroke's 4 pixels lie outside
        // the edge. The corner still ends within the 32-pixel border.
        p.stroke([](Vec2 q) { return sdf::roundBox(q, {0, 0}, {0.93f, 0.93f}, 26.0f / 48.0f); }, 4.0f / 48.0f, kWhite);
    });
    // Borders of 63 leave a middle of 2 pixels, so slicing stretches only the thin centre of the
    // circle and the ends stay round.
    paint("pill", 128, 128, 100, {63, 63, 63, 63}, [](SpritePainter& p) {
        p.fill([](Vec2 q) { return sdf::circle(q, {0, 0}, 0.985f); }, kWhite);
    });
    paint("pill_outline", 128, 128, 100, {63, 63, 63, 63}, [](SpritePainter& p) {
        // The radius of about 60 pixels plus half the 5-pixel stroke stays just inside the
        // picture.
        p.stroke([](Vec2 q) { return sdf::circle(q, {0, 0}, 0.94f); }, 5.0f / 64.0f, kWhite);
    });

    // Coloured icons.
    const GlyphMask dollar = boldGlyphMask('$', 96);
    // Layers go from back to front: disc, rim line, then the glyph.
    icon("coin", [&](SpritePainter& p) {
        p.fillGradient(
            [](Vec2 q) {
                return sdf::circle(q, {0, 0}, 0.95f);
            },
            Color::hex(0xffd84d), Color::hex(0xf09a00));
        p.stroke([](Vec2 q) { return sdf::circle(q, {0, 0}, 0.76f); }, 0.07f, Color::hex(0xc07a00, 0.85f));
        // The width doubles as the pitch because the mask's rows are packed. If the font couldn't
        // be read, the mask is empty, drawMask() returns at once and the coin merely lacks its
        // symbol.
        p.drawMask(dollar.alpha.data(), dollar.w, dollar.h, dollar.w, {0, 0}, 1.02f, Color::hex(0xa45a00));
    });
    // A level button's face, in its own colours so a white tint shows it as painted.
    icon("cell", [](SpritePainter& p) {
        // Face and frame use the same shape, so the frame is centred on the face's edge, from
        // 0.875 to 0.925.
        const auto box = [](Vec2 q) { return sdf::roundBox(q, {0, 0}, {0.9f, 0.9f}, 0.26f); };
        p.fillGradient(box, Color::hex(0x1b2258), Color::hex(0x10153d));
        p.stroke(box, 0.05f, Color::hex(0x3a46a0));
    });
    icon("chest", [](SpritePainter& p) {
        p.fill([](Vec2 q) { return sdf::roundBox(q, {0, -0.32f}, {0.86f, 0.5f}, 0.1f); }, Color::hex(0x9c5526));
        p.fill([](Vec2 q) { return sdf::roundBox(q, {0, 0.36f}, {0.86f, 0.3f}, 0.2f); }, Color::hex(0xc9773a));
        // The lid's lower edge is at 0.06 and overlaps the body, which reaches 0.18. This seam
        // covers that edge, so it must follow both.
        p.fill([](Vec2 q) { return sdf::segment(q, {-0.84f, 0.08f}, {0.84f, 0.08f}, 0.035f); }, Color::hex(0x5e3010));
        // The straps span body and lid, so they are painted after the seam; the lock plate and
        // keyhole then go on top.
        p.fill(
            [](Vec2 q) {
                return sdf::unite(sdf::roundBox(q, {-0.52f, -0.1f}, {0.09f, 0.74f}, 0.03f),
                                  sdf::roundBox(q, {0.52f, -0.1f}, {0.09f, 0.74f}, 0.03f));
            },
            Color::hex(0xffc93c));
        p.fill([](Vec2 q) { return sdf::roundBox(q, {0, 0.02f}, {0.17f, 0.21f}, 0.06f); }, Color::hex(0xffe07a));
        p.fill([](Vec2 q) { return sdf::circle(q, {0, 0.04f}, 0.06f); }, Color::hex(0x5e3010));
    });
    icon("gift", [](SpritePainter& p) {
        p.fill([](Vec2 q) { return sdf::roundBox(q, {0, -0.34f}, {0.76f, 0.54f}, 0.08f); }, Color::hex(0x2fc990));
        p.fill([](Vec2 q) { return sdf::roundBox(q, {0, 0.28f}, {0.88f, 0.18f}, 0.07f); }, Color::hex(0x45e6a8));
        p.fill([](Vec2 q) { return sdf::roundBox(q, {0, -0.2f}, {0.13f, 0.7f}, 0.02f); }, Color::hex(0xf2fff8));
        // The loops' centres are 0.48 apart and the stroke reaches 0.24 from each, so the two just
        // touch above the ribbon.
        p.stroke(
            [](Vec2 q) {
                return sdf::unite(sdf::circle(q, {-0.24f, 0.64f}, 0.19f), sdf::circle(q, {0.24f, 0.64f}, 0.19f));
            },
            0.1f, Color::hex(0xf2fff8));
    });
    icon("clear_row", [](SpritePainter& p) {
        const Color red = Color::hex(0xff5b5b);
        p.fill([](Vec2 q) { return sdf::roundBox(q, {0, -0.42f}, {0.86f, 0.16f}, 0.08f); }, red);
        p.fill(
            [](Vec2 q) {
                return sdf::polygon(q, {{0, 0.72f}, {0.56f, 0.06f}, {-0.56f, 0.06f}}) - 0.04f;
            },
            Color::hex(0xff7f7f));
    });
    icon("bomb", [](SpritePainter& p) {
        // Painted before the body, which hides the lower end of the fuse: that point is about 0.63
        // from the body's centre, within the radius of 0.68.
        p.fill([](Vec2 q) { return sdf::segment(q, {0.28f, 0.36f}, {0.5f, 0.66f}, 0.07f); }, Color::hex(0xe6e6e6));
        p.fillGradient(
            [](Vec2 q) {
                return sdf::circle(q, {-0.08f, -0.16f}, 0.68f);
            },
            Color::hex(0xffa25a), Color::hex(0xe8540c));
        p.fill([](Vec2 q) { return sdf::circle(q, {-0.32f, 0.1f}, 0.15f); }, kWhite.withAlpha(0.5f));
        // The halo lies under the spark's star and shares its centre at the upper end of the fuse.
        p.glow([](Vec2 q) { return sdf::circle(q, {0.58f, 0.76f}, 0.05f); }, Color::hex(0xffe14a), 0.07f);
        p.fill([](Vec2 q) { return sdf::star(q, {0.58f, 0.76f}, 0.2f, 0.08f, 4); }, Color::hex(0xffe14a));
    });
    icon("bounce", [](SpritePainter& p) {
        p.fill([](Vec2 q) { return sdf::circle(q, {0, 0.42f}, 0.3f); }, Color::hex(0xcdeeff));
        p.fill(
            [](Vec2 q) {
                // -0.55 - q.y keeps the part of the large ring above y = -0.55: a shallow arch
                // whose top, at 0.085, stays just below the ball's lowest point at 0.12.
                return sdf::intersect(sdf::outline(sdf::circle(q, {0, -0.98f}, 1.0f), 0.13f), -0.55f - q.y);
            },
            Color::hex(0x7fd0ff));
    });
    icon("more_balls", [](SpritePainter& p) {
        p.fill(
            [](Vec2 q) {
                // The centres are about 0.70 apart and the radii add up to 0.6, so the balls stay
                // separate.
                return sdf::unite(sdf::circle(q, {-0.38f, 0.18f}, 0.3f), sdf::circle(q, {0.3f, 0.34f}, 0.3f));
            },
            Color::hex(0xeef3ff));
        p.fill(
            [](Vec2 q) {
                return sdf::unite(sdf::segment(q, {0.22f, -0.48f}, {0.7f, -0.48f}, 0.08f),
                                  sdf::segment(q, {0.46f, -0.72f}, {0.46f, -0.24f}, 0.08f));
            },
            Color::hex(0x5be37a));
    });

    // Comes after the last picture, so all of the sprites' areas are already allocated when the
    // mark is set.
    atlas_.setReleaseMark();
    // A steady clock can't jump when the system time is changed; the figure includes loading the
    // font for the coin.
    buildMs_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// Returns null for an unknown name without logging, so it suits tests for existence.
const Sprite* Sprites::find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second;
}

// Never returns null: the constructor sets white_, so a mistyped name shows as a white block and a
// log entry.
const Sprite* Sprites::get(std::string_view name) const {
    if (const Sprite* s = find(name)) return s;
    logError("sprites: no sprite named '{}'", std::string(name));
    return white_;
}

// Copies the names in the order in which the sprites were added, starting with "white".
std::vector<std::string> Sprites::names() const {
    std::vector<std::string> out;
    out.reserve(sprites_.size());
    for (const auto& s : sprites_) out.push_back(s->name);
    return out;
}

}  // namespace nv
