#pragma once
// Draws one frame of the world into an SDL_Renderer (a window's or a software
// one over a surface): the night-blue background, world sprites through the
// main camera sorted by sorting order then hierarchy order, then every screen
// canvas by its sorting order. Geometry is built into vertex batches on the
// CPU and submitted with one SDL_RenderGeometry call per texture run; colours
// travel in the vertices (no texture colour-mod calls).
//
// Coordinates: the game projects with world.screen (pixels); the frame is
// scaled from it to the renderer's output size, so keep world.screen equal to
// SDL_GetRendererOutputSize for one-to-one pixels. A window's owner does:
//   Renderer renderer(sdlRenderer);            // once
//   world.onRender = [&] { renderer.draw(world); SDL_RenderPresent(sdlRenderer); };
#include <SDL.h>

#include <unordered_map>
#include <vector>

#include "engine/core/math_types.hpp"
#include "engine/core/node.hpp"
#include "engine/gfx/draw_list.hpp"
#include "engine/gfx/software_rasterizer.hpp"

namespace nv {

class World;
class Renderable;
class Canvas;

/// Counters of the last frame.
struct RenderStats {
    int drawCalls = 0;      ///< batches submitted (one SDL_RenderGeometry call each on a GPU renderer)
    int rectCopies = 0;     ///< software renderer only: upright quads handed to its rectangle blitter
    int directQuads = 0;    ///< software target only: quads drawn straight into the surface, no SDL call each
    int scaledSprites = 0;  ///< software target only: sprites scaled anew this frame (none once they are kept)
    int sdlCalls = 0;       ///< every SDL call of the frame: queries, state changes, texture updates, draws
    int quads = 0;
    int vertices = 0;
    int worldItems = 0;  ///< world-space components drawn
    int canvases = 0;
    double buildMs = 0;   ///< CPU time building the batches
    double submitMs = 0;  ///< time in SDL (for the software renderer: rasterising)
};

class Renderer {
public:
    /// Draws into `renderer`, which stays owned by the caller.
    explicit Renderer(SDL_Renderer* renderer);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// Builds and submits one frame of every loaded scene; the caller presents (SDL_RenderPresent) for a window.
    void draw(World& world);
    /// First half of draw(): lays out the canvases and builds the vertex batches.
    void build(World& world);
    /// Second half of draw(): uploads changed atlas parts and submits the batches.
    void submit();

    const RenderStats& stats() const { return stats_; }
    const DrawList& drawList() const { return list_; }
    SDL_Renderer* sdl() const { return renderer_; }

    /// On a software renderer, upright single-colour quads of a batch go to SDL's rectangle blitter
    /// (as newer SDL does inside SDL_RenderGeometry); SDL 2.26 rasterises them as triangles, many times slower.
    /// With a software target (setSoftwareTarget) they are drawn straight into it instead.
    bool softwareRectPath = true;

    /// The surface a software renderer draws into: upright single-colour quads are then drawn into it directly
    /// (see SoftwareRasterizer) and only the rest go through SDL. Null (the default) uses SDL for everything.
    void setSoftwareTarget(SDL_Surface* surface) { softwareTarget_ = surface; }

    /// The background's vertical gradient.
    Color backgroundTop = Color::hex(0x0b1030);
    Color backgroundBottom = Color::hex(0x05060f);

private:
    struct WorldItem {
        int order;
        Renderable* r;
        Affine m;
    };
    struct CanvasItem {
        int order;
        int seq;
        Canvas* c;
    };
    struct Uploaded {
        SDL_Texture* texture = nullptr;
        uint64_t version = 0;
    };
    void visitWorld(Node* n, const Affine& parent);
    /// Puts drawOrder_ in sorting order, then hierarchy order; kept from last frame when nothing changed.
    void sortWorldItems();
    void background(int w, int h);
    SDL_Texture* textureFor(const TextureAtlas* atlas);
    void submitSoftware(const DrawBatch& b, SDL_Texture* tex, int firstIndex, int endIndex);
    void submitDirect(const DrawBatch& b);
    /// Makes an SDL call and counts it, so the frame's count of SDL calls is the real one.
    template <class F, class... Args>
    auto sdl(F fn, Args... args) {
        ++stats_.sdlCalls;
        return fn(args...);
    }

    SDL_Renderer* renderer_;
    DrawList list_;
    std::vector<WorldItem> items_;
    std::vector<int> lastOrders_;  // the sorting orders of the items drawOrder_ was made for
    std::vector<uint32_t> drawOrder_;
    std::vector<int> orders_;     // distinct sorting orders, ascending
    std::vector<size_t> starts_;  // where each order's items begin in drawOrder_
    std::vector<CanvasItem> canvases_;
    std::unordered_map<const TextureAtlas*, Uploaded> textures_;
    RenderStats stats_;
    int seq_ = 0;
    int buildSdlCalls_ = 0;
    bool software_ = false;
    SDL_Surface* softwareTarget_ = nullptr;
    SoftwareRasterizer direct_;
    bool sdlQueued_ = false;  // SDL has drawing queued that must run before the next direct quad
};

}  // namespace nv
