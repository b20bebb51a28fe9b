#include "engine/gfx/renderer.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/core/camera.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/gfx/canvas.hpp"
#include "engine/gfx/sprites.hpp"
#include "engine/gfx/ui_walk.hpp"

namespace nv {

namespace {
// True for a quad whose sides run along the screen's axes with its up side horizontal (a 90 or 270 degree turn).
bool quarterTurn(const SDL_Vertex& bl, const SDL_Vertex& tl, const SDL_Vertex& br, const SDL_Vertex& tr) {
    constexpr float kTolerance = 0.01f;  // pixels: float maths leaves turned corners this close to the axes
    auto near = [](float a, float b) { return std::fabs(a - b) <= kTolerance; };
    return near(bl.position.y, tl.position.y) && near(br.position.y, tr.position.y) &&
           near(bl.position.x, br.position.x) && near(tl.position.x, tr.position.x) &&
           !near(bl.position.x, tl.position.x);
}
}  // namespace

namespace {
// The background gradient is drawn as flat bands: 8-bit colour cannot show
// more steps than this over the night-blue range, and flat quads are the fast
// path of the software rasteriser.
constexpr int kBackgroundBands = 48;

double msSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

float yAxisLength(const Affine& m) { return std::sqrt(m.c * m.c + m.d * m.d); }
}  // namespace

Renderer::Renderer(SDL_Renderer* renderer) : renderer_(renderer) {
    items_.reserve(4096);
    canvases_.reserve(16);
    SDL_RendererInfo info;
    software_ = renderer && SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

Renderer::~Renderer() {
    for (auto& [atlas, up] : textures_)
        if (up.texture) SDL_DestroyTexture(up.texture);
}

SDL_Texture* Renderer::textureFor(const TextureAtlas* atlas) {
    if (!atlas) return nullptr;
    Uploaded& up = textures_[atlas];
    if (!up.texture) {
        up.texture = sdl(SDL_CreateTexture, renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                         atlas->width(), atlas->height());
        if (!up.texture) {
            logError("renderer: cannot create the atlas texture: {}", SDL_GetError());
            return nullptr;
        }
        sdl(SDL_SetTextureBlendMode, up.texture, SDL_BLENDMODE_BLEND);
        sdl(SDL_SetTextureScaleMode, up.texture, SDL_ScaleModeLinear);
        sdl(SDL_UpdateTexture, up.texture, nullptr, atlas->pixels(), atlas->pitch());
        up.version = atlas->version();
        return up.texture;
    }
    PixelRect r;
    bool full = false;
    if (atlas->changesSince(up.version, r, full)) {
        if (full) {
            sdl(SDL_UpdateTexture, up.texture, nullptr, atlas->pixels(), atlas->pitch());
        } else {
            const SDL_Rect sr{r.x, r.y, r.w, r.h};
            const uint32_t* first = atlas->pixels() + static_cast<size_t>(r.y) * static_cast<size_t>(atlas->width()) +
                                    static_cast<size_t>(r.x);
            sdl(SDL_UpdateTexture, up.texture, &sr, first, atlas->pitch());
        }
    }
    up.version = atlas->version();
    return up.texture;
}

void Renderer::background(int w, int h) {
    const Sprite* white = Sprites::shared().white();
    const Vec2 uv[4] = {{white->u0, white->v1}, {white->u0, white->v0}, {white->u1, white->v0}, {white->u1, white->v1}};
    for (int i = 0; i < kBackgroundBands; ++i) {
        const float y0 = std::floor(static_cast<float>(h) * static_cast<float>(i) / kBackgroundBands);
        const float y1 = std::floor(static_cast<float>(h) * static_cast<float>(i + 1) / kBackgroundBands);
        const float t = (static_cast<float>(i) + 0.5f) / kBackgroundBands;
        const Vec2 p[4] = {{0, y1}, {0, y0}, {static_cast<float>(w), y0}, {static_cast<float>(w), y1}};
        list_.quad(nullptr, p, uv, DrawList::toSdl(lerp(backgroundTop, backgroundBottom, t)));
    }
}

void Renderer::visitWorld(Node* n, const Affine& parent) {
    if (!n->activeSelf()) return;
    const Affine m = parent * n->localMatrix();
    const size_t mark = items_.size();
    for (const auto& b : n->behaviours()) {
        if (!b->drawn() || !b->enabled()) continue;
        auto* r = static_cast<Renderable*>(b.get());
        if (Canvas* c = r->asCanvas()) {
            items_.resize(mark);  // everything on a canvas node belongs to the canvas
            canvases_.push_back({c->sortingOrder, seq_++, c});
            return;
        }
        items_.push_back({r->sortingOrder, r, m});
    }
    for (const auto& c : n->children()) visitWorld(c.get(), m);
}

void Renderer::sortWorldItems() {
    // The order depends on the sequence of sorting orders alone: the same sequence as last frame, the same order.
    bool same = items_.size() == lastOrders_.size();
    for (size_t i = 0; i < items_.size() && same; ++i) same = items_[i].order == lastOrders_[i];
    if (same) return;
    lastOrders_.resize(items_.size());
    for (size_t i = 0; i < items_.size(); ++i) lastOrders_[i] = items_[i].order;
    // Few distinct orders: count each, then place every item after the lower orders, in hierarchy order.
    orders_.clear();
    for (const WorldItem& it : items_)
        if (std::find(orders_.begin(), orders_.end(), it.order) == orders_.end()) orders_.push_back(it.order);
    std::sort(orders_.begin(), orders_.end());
    starts_.assign(orders_.size() + 1, 0);
    const auto slot = [&](int order) {
        return static_cast<size_t>(std::lower_bound(orders_.begin(), orders_.end(), order) - orders_.begin());
    };
    for (const WorldItem& it : items_) ++starts_[slot(it.order) + 1];
    for (size_t k = 1; k < starts_.size(); ++k) starts_[k] += starts_[k - 1];
    drawOrder_.resize(items_.size());
    for (size_t i = 0; i < items_.size(); ++i) drawOrder_[starts_[slot(items_[i].order)]++] = static_cast<uint32_t>(i);
}

void Renderer::build(World& world) {
    const auto t0 = std::chrono::steady_clock::now();
    stats_ = {};
    int ow = 0, oh = 0;
    sdl(SDL_GetRendererOutputSize, renderer_, &ow, &oh);
    list_.begin(ow, oh);
    items_.clear();
    canvases_.clear();
    seq_ = 0;

    const Screen screen = world.screen;
    const float sx = static_cast<float>(ow) / static_cast<float>(std::max(1, screen.width));
    const float sy = static_cast<float>(oh) / static_cast<float>(std::max(1, screen.height));
    // Screen pixels (origin bottom-left, y up) -> output pixels (origin top-left, y down).
    Affine flip;
    flip.a = sx;
    flip.d = -sy;
    flip.ty = static_cast<float>(oh);

    background(ow, oh);

    for (const auto& s : world.scenes().scenes())
        if (s->isLoaded() && s->root()->activeInHierarchy()) visitWorld(s->root(), Affine{});
    if (Scene* p = world.scenes().persistentScene()) visitWorld(p->root(), Affine{});

    if (Camera* cam = world.mainCamera; cam && cam->isActiveAndEnabled()) {
        sortWorldItems();
        const Affine view = flip * cam->worldToScreenMatrix();
        for (const uint32_t i : drawOrder_) {
            const WorldItem& it = items_[i];
            DrawContext ctx{list_, view * it.m};
            ctx.pixelsPerUnit = yAxisLength(ctx.toOutput);
            it.r->emit(ctx);
        }
        stats_.worldItems = static_cast<int>(items_.size());
    }

    // (order, seq) is a total order, so an unstable sort (which needs no buffer) keeps hierarchy order.
    std::sort(canvases_.begin(), canvases_.end(), [](const CanvasItem& a, const CanvasItem& b) {
        return a.order != b.order ? a.order < b.order : a.seq < b.seq;
    });
    for (const CanvasItem& ci : canvases_) {
        walkCanvas(*ci.c, [&](const UiVisit& v) {
            ClipRect clip;
            if (v.clip) {
                clip = {v.clip->x0 * sx, static_cast<float>(oh) - v.clip->y1 * sy, v.clip->x1 * sx,
                        static_cast<float>(oh) - v.clip->y0 * sy};
                list_.setClip(&clip);
            } else {
                list_.setClip(nullptr);
            }
            DrawContext ctx{list_, flip * v.toScreen};
            ctx.pixelsPerUnit = yAxisLength(ctx.toOutput);
            ctx.screenSpace = true;
            ctx.hasRect = v.hasRect;
            ctx.rect = v.rect;
            v.graphic->emit(ctx);
        });
        list_.setClip(nullptr);
    }
    stats_.canvases = static_cast<int>(canvases_.size());
    stats_.quads = list_.quadCount();
    stats_.vertices = static_cast<int>(list_.vertices().size());
    buildSdlCalls_ = stats_.sdlCalls;
    stats_.buildMs = msSince(t0);
}

namespace {
bool sameColor(SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }
}  // namespace

void Renderer::submitDirect(const DrawBatch& b) {
    const SDL_Vertex* v = list_.vertices().data() + b.firstVertex;
    const int* idx = list_.indices().data() + b.firstIndex;
    int runStart = -1;  // first index of a run of quads left to SDL
    auto handOver = [&](int end) {
        if (runStart < 0) return;
        submitSoftware(b, textureFor(b.atlas), runStart, end);
        sdlQueued_ = true;
        runStart = -1;
    };
    for (int i = 0; i + 6 <= b.indexCount; i += 6) {
        const SDL_Vertex& bl = v[idx[i]];
        const SDL_Vertex& tl = v[idx[i + 1]];
        const SDL_Vertex& tr = v[idx[i + 2]];
        const SDL_Vertex& br = v[idx[i + 5]];
        if (!SoftwareRasterizer::drawable(bl, tl, tr, br)) {
            if (runStart < 0) runStart = i;
            continue;
        }
        handOver(i);
        if (sdlQueued_) {
            // What SDL queued lies under this quad: it must be in the surface first.
            sdl(SDL_RenderFlush, renderer_);
            sdlQueued_ = false;
        }
        direct_.quad(bl, tl, br, b.atlas);
    }
    handOver(b.indexCount);
}

void Renderer::submitSoftware(const DrawBatch& b, SDL_Texture* tex, int firstIndex, int endIndex) {
    const SDL_Vertex* v = list_.vertices().data() + b.firstVertex;
    const int* idx = list_.indices().data() + b.firstIndex;
    const float tw = b.atlas ? static_cast<float>(b.atlas->width()) : 1.0f;
    const float th = b.atlas ? static_cast<float>(b.atlas->height()) : 1.0f;
    int runStart = -1;  // first index of a run of quads that need the triangle path
    auto flushRun = [&](int end) {
        if (runStart < 0) return;
        sdl(SDL_SetRenderDrawBlendMode, renderer_, SDL_BLENDMODE_BLEND);
        sdl(SDL_RenderGeometry, renderer_, tex, v, b.vertexCount, idx + runStart, end - runStart);
        runStart = -1;
    };
    SDL_Color current{0, 0, 0, 0};
    bool haveColor = false;
    // The draw list writes each quad as 6 indices over 4 vertices: bottom-left, top-left, top-right, bottom-right.
    for (int i = firstIndex; i + 6 <= endIndex; i += 6) {
        const SDL_Vertex& p0 = v[idx[i]];
        const SDL_Vertex& p1 = v[idx[i + 1]];
        const SDL_Vertex& p2 = v[idx[i + 2]];
        const SDL_Vertex& p3 = v[idx[i + 5]];
        const bool upright = p0.position.x == p1.position.x && p2.position.x == p3.position.x &&
                             p0.position.y == p3.position.y && p1.position.y == p2.position.y;
        const bool flat =
            sameColor(p0.color, p1.color) && sameColor(p0.color, p2.color) && sameColor(p0.color, p3.color);
        // A quad turned a quarter: SDL 2.26's software geometry snaps it to a rectangle and draws it
        // mirrored instead of turned, so turn it here with a rotated copy.
        if (tex && flat && !upright && quarterTurn(p0, p1, p3, p2)) {
            flushRun(i);
            const float uL = p0.tex_coord.x, uR = p3.tex_coord.x, vT = p1.tex_coord.y, vB = p0.tex_coord.y;
            if (uL < uR && vT < vB) {
                const SDL_Color c = p0.color;
                if (!haveColor || !sameColor(c, current)) {
                    sdl(SDL_SetTextureColorMod, tex, c.r, c.g, c.b);
                    sdl(SDL_SetTextureAlphaMod, tex, c.a);
                    current = c;
                    haveColor = true;
                }
                const float upX = p1.position.x - p0.position.x, upY = p1.position.y - p0.position.y;
                const float rightX = p3.position.x - p0.position.x, rightY = p3.position.y - p0.position.y;
                const float w = std::fabs(rightY), h = std::fabs(upX);
                const float cx = (p0.position.x + p2.position.x) * 0.5f, cy = (p0.position.y + p2.position.y) * 0.5f;
                // SDL turns clockwise on screen: the picture's top (screen up, 0,-1) ends up along `up`.
                const double angle = upX > 0 ? 90.0 : -90.0;
                // Unmirrored, a clockwise quarter turn takes the picture's right (1,0) to (0,1): down.
                const bool mirrored = (angle > 0) != (rightY > 0);
                (void)rightX;
                (void)upY;
                const SDL_FRect dst{cx - w * 0.5f, cy - h * 0.5f, w, h};
                const SDL_Rect src{static_cast<int>(std::lround(uL * tw)), static_cast<int>(std::lround(vT * th)),
                                   std::max(1, static_cast<int>(std::lround((uR - uL) * tw))),
                                   std::max(1, static_cast<int>(std::lround((vB - vT) * th)))};
                sdl(SDL_RenderCopyExF, renderer_, tex, &src, &dst, angle, nullptr,
                    mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
                ++stats_.rectCopies;
                continue;
            }
        }
        if (!upright || !flat) {
            if (runStart < 0) runStart = i;
            continue;
        }
        flushRun(i);
        // Whole-pixel edges: the blitter truncates position and size apart, which leaves a one-pixel
        // seam between neighbouring pieces (the patches of a sliced picture) at fractional scales.
        const float x0 = std::round(std::min(p0.position.x, p3.position.x));
        const float x1 = std::round(std::max(p0.position.x, p3.position.x));
        const float y0 = std::round(std::min(p0.position.y, p1.position.y));
        const float y1 = std::round(std::max(p0.position.y, p1.position.y));
        if (x1 <= x0 || y1 <= y0) continue;
        const SDL_FRect dst{x0, y0, x1 - x0, y1 - y0};
        const SDL_Color c = p0.color;
        ++stats_.rectCopies;
        if (!tex) {
            // An opaque fill needs no blending: the plain fill is the blitter's fastest operation.
            sdl(SDL_SetRenderDrawBlendMode, renderer_, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            sdl(SDL_SetRenderDrawColor, renderer_, c.r, c.g, c.b, c.a);
            sdl(SDL_RenderFillRectF, renderer_, &dst);
            continue;
        }
        if (!haveColor || !sameColor(c, current)) {
            sdl(SDL_SetTextureColorMod, tex, c.r, c.g, c.b);
            sdl(SDL_SetTextureAlphaMod, tex, c.a);
            current = c;
            haveColor = true;
        }
        // Texture edges of the picture's left/right and top/bottom, and whether the output mirrors them.
        const float uL = p0.tex_coord.x, uR = p3.tex_coord.x, vT = p1.tex_coord.y, vB = p0.tex_coord.y;
        const bool outLeftIsPictureLeft = p0.position.x <= p3.position.x;
        const bool outTopIsPictureTop = p1.position.y <= p0.position.y;
        const bool flipH = outLeftIsPictureLeft ? uL > uR : uL < uR;
        const bool flipV = outTopIsPictureTop ? vT > vB : vT < vB;
        const float su0 = std::min(uL, uR) * tw, su1 = std::max(uL, uR) * tw;
        const float sv0 = std::min(vT, vB) * th, sv1 = std::max(vT, vB) * th;
        const SDL_Rect src{static_cast<int>(std::lround(su0)), static_cast<int>(std::lround(sv0)),
                           std::max(1, static_cast<int>(std::lround(su1 - su0))),
                           std::max(1, static_cast<int>(std::lround(sv1 - sv0)))};
        const int flip = (flipH ? SDL_FLIP_HORIZONTAL : 0) | (flipV ? SDL_FLIP_VERTICAL : 0);
        if (flip)
            sdl(SDL_RenderCopyExF, renderer_, tex, &src, &dst, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip));
        else
            sdl(SDL_RenderCopyF, renderer_, tex, &src, &dst);
    }
    flushRun(endIndex);
    if (tex && haveColor) {
        sdl(SDL_SetTextureColorMod, tex, 255, 255, 255);
        sdl(SDL_SetTextureAlphaMod, tex, 255);
    }
}

void Renderer::submit() {
    const auto t0 = std::chrono::steady_clock::now();
    const auto& v = list_.vertices();
    const auto& idx = list_.indices();
    int calls = 0;
    stats_.rectCopies = 0;
    stats_.sdlCalls = buildSdlCalls_;
    // Plain-colour geometry blends by the renderer's draw mode (SDL's default is none).
    sdl(SDL_SetRenderDrawBlendMode, renderer_, SDL_BLENDMODE_BLEND);
    const bool direct = software_ && softwareRectPath && softwareTarget_;
    direct_.begin(direct ? softwareTarget_ : nullptr);
    sdlQueued_ = false;
    for (const DrawBatch& b : list_.batches()) {
        if (b.indexCount == 0) continue;
        ++calls;
        if (direct) {
            submitDirect(b);
            continue;
        }
        SDL_Texture* tex = textureFor(b.atlas);  // null for plain-colour batches
        if (software_ && softwareRectPath) {
            submitSoftware(b, tex, 0, b.indexCount);
            sdl(SDL_SetRenderDrawBlendMode, renderer_, SDL_BLENDMODE_BLEND);
            continue;
        }
        if (sdl(SDL_RenderGeometry, renderer_, tex, v.data() + b.firstVertex, b.vertexCount, idx.data() + b.firstIndex,
                b.indexCount) != 0)
            logError("renderer: SDL_RenderGeometry failed: {}", SDL_GetError());
    }
    // Queued commands run now, so the time below includes the software rasteriser's work.
    sdl(SDL_RenderFlush, renderer_);
    stats_.drawCalls = calls;
    stats_.directQuads = direct_.stats().quads;
    stats_.scaledSprites = direct_.stats().scaledSprites;
    stats_.submitMs = msSince(t0);
}

void Renderer::draw(World& world) {
    build(world);
    submit();
}

}  // namespace nv
