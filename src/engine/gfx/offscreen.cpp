/*
 * Draws a world into a memory surface through SDL's software renderer and turns that surface into
 * a PNG file. The constructor builds surface, SDL renderer and engine renderer in that order,
 * stops at the first failure, and the later calls check what exists. Saving goes in two stages,
 * encoding into a PngBuffer and then writing the finished bytes to disk, so a failed encoding
 * leaves the target path untouched. saveScreenshot runs the whole sequence once with a temporary
 * Offscreen.
 */
#include "engine/gfx/offscreen.hpp"

#include <SDL_image.h>

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

#include "engine/core/file_io.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"

namespace nv {

namespace {

// A growing memory file for SDL's writers.
struct PngBuffer {
    std::string bytes;
    // May lie past the end of bytes after a seek; the next write then fills the gap with zeros.
    size_t at = 0;
    // Set when memory runs out, because an exception must not travel through the C code that calls
    // the callbacks.
    bool failed = false;

    // The returned handle keeps a plain pointer to this buffer, so the buffer must neither move
    // nor die before the handle is freed.
    SDL_RWops* open() {
        SDL_RWops* rw = SDL_AllocRW();
        if (!rw) return nullptr;
        rw->type = SDL_RWOPS_UNKNOWN;
        rw->hidden.unknown.data1 = this;
        rw->size = [](SDL_RWops* r) { return static_cast<Sint64>(of(r).bytes.size()); };
        rw->seek = [](SDL_RWops* r, Sint64 offset, int whence) -> Sint64 {
            PngBuffer& b = of(r);
            const Sint64 base = whence == RW_SEEK_SET   ? 0
                                : whence == RW_SEEK_CUR ? static_cast<Sint64>(b.at)
                                                        : static_cast<Sint64>(b.bytes.size());
            // SDL_SetError returns -1, which is also what a failed seek has to return.
            if (base + offset < 0) return SDL_SetError("seek before the start");
            b.at = static_cast<size_t>(base + offset);
            return static_cast<Sint64>(b.at);
        };
        rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
        rw->write = [](SDL_RWops* r, const void* data, size_t size, size_t count) -> size_t {
            PngBuffer& b = of(r);
            // The division guards the product below: size * count cannot wrap round once this test
            // has passed.
            if (size == 0 || count > SIZE_MAX / size) return 0;
            try {
                const size_t n = size * count;
                // Grows only by what sticks out past the end: with 10 bytes held and at = 8,
                // writing 4 resizes to 12 and overwrites the last two old bytes.
                if (b.bytes.size() < b.at + n) b.bytes.resize(b.at + n);
                b.bytes.replace(b.at, n, static_cast<const char*>(data), n);
                b.at += n;
                return count;
            } catch (const std::exception&) {
                b.failed = true;
                return 0;
            }
        };
        // Frees nothing, since the bytes belong to the PngBuffer and savePng releases the handle
        // itself.
        rw->close = [](SDL_RWops*) { return 0; };
        return rw;
    }
    /// True when the bytes open with the PNG signature and close with the image-end chunk.
    bool complete() const {
        static constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);
        static constexpr std::string_view kEnd("IEND\xae\x42\x60\x82", 8);
        const std::string_view b(bytes);
        // The strict size test means signature and ending cannot overlap and something stands
        // between them.
        return b.size() > kSignature.size() + kEnd.size() && b.starts_with(kSignature) && b.ends_with(kEnd);
    }
    static PngBuffer& of(SDL_RWops* r) { return *static_cast<PngBuffer*>(r->hidden.unknown.data1); }
};

}  // namespace

Offscreen::Offscreen(int width, int height) : width_(width), height_(height) {
    // No alpha channel: the software blitters blend into plain RGB noticeably faster.
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
    if (!surface_) {
        logError("offscreen: cannot make a {}x{} surface: {}", width, height, SDL_GetError());
        return;
    }
    sdl_ = SDL_CreateSoftwareRenderer(surface_);
    if (!sdl_) {
        logError("offscreen: cannot make a software renderer: {}", SDL_GetError());
        return;
    }
    // Made last, so a non-null renderer_ implies the other two exist; ok() relies on that.
    renderer_ = std::make_unique<Renderer>(sdl_);
    renderer_->setSoftwareTarget(surface_);
}

Offscreen::~Offscreen() {
    // Reset by hand because members are destroyed only after this body, when sdl_ would already be
    // gone. The surface goes last, as the SDL renderer draws into it.
    renderer_.reset();
    if (sdl_) SDL_DestroyRenderer(sdl_);
    if (surface_) SDL_FreeSurface(surface_);
}

void Offscreen::draw(World& world) {
    if (renderer_) renderer_->draw(world);
}

bool Offscreen::savePng(const std::string& path) const {
    if (!surface_) {
        logError("offscreen: '{}' not written: there is no picture to write", path);
        return false;
    }
    // IMG_SavePNG ignores failed writes (a full disk passes as written), so the PNG is made in memory
    // and written by a call that checks every byte.
    PngBuffer png;
    SDL_RWops* rw = png.open();
    if (!rw) {
        logError("offscreen: '{}' not written: {}", path, SDL_GetError());
        return false;
    }
    // The 0 tells SDL_image not to close the handle, which leaves SDL_FreeRW below as its single
    // release.
    const int encoded = IMG_SavePNG_RW(surface_, rw, 0);
    SDL_FreeRW(rw);
    // SDL_image can report success after running out of memory, so the PNG's own start and end are checked.
    if (encoded != 0 || png.failed || !png.complete()) {
        logError("offscreen: '{}' not written: the PNG could not be made ({})", path,
                 png.failed ? "out of memory" : IMG_GetError());
        return false;
    }
    if (const std::string error = writeWholeFile(path, png.bytes); !error.empty()) {
        logError("offscreen: '{}' {}", path, error);
        return false;
    }
    return true;
}

uint32_t Offscreen::pixel(int x, int y) const {
    if (!surface_ || x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    // Rows are pitch bytes apart, which may be more than width * 4, so the row is found in bytes
    // before it is indexed as pixels.
    const auto* row = static_cast<const uint8_t*>(surface_->pixels) + static_cast<ptrdiff_t>(y) * surface_->pitch;
    return reinterpret_cast<const uint32_t*>(row)[x];
}

bool saveScreenshot(World& world, const std::string& path, int width, int height) {
    Offscreen off(width, height);
    if (!off.ok()) return false;
    off.draw(world);
    return off.savePng(path);
}

}  // namespace nv
