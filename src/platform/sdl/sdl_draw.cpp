// Drawing into the back buffer: composed in memory without a GPU, through
// the renderer with one.
#include <cmath>

#include "platform/platform.h"
#include "platform/common/compose.h"
#include "platform/common/placement.h"
#include "platform/sdl/images.h"
#include "platform/sdl/sdl_internal.h"

namespace vexmoor_sdl {
namespace {

using namespace vexmoor_placement;

// The blend mode is set again before each renderer draw because cells cut from one file share a
// texture, and one cell may be opaque while its neighbour has transparent pixels.
void useBlend(const Image& image, bool transparent) {
    SDL_SetTextureBlendMode(image.texture, transparent && image.blend != Blend::Copy ? SDL_BLENDMODE_BLEND
                                                                                      : SDL_BLENDMODE_NONE);
}

// With transparent off the pixels are copied as they are, even translucent ones.
Blend blendOf(const Image& image, bool transparent) { return transparent ? image.blend : Blend::Copy; }

// Touching the edges counts: an image at (0, 0) of exactly kScreenWidth x kScreenHeight covers,
// while the same image at (1, 0) leaves column 0 bare.
bool covers(const SDL_Rect& r) {
    return r.x <= 0 && r.y <= 0 && r.x + r.w >= kScreenWidth && r.y + r.h >= kScreenHeight;
}

// Before a draw into the composed frame: a pending clear is skipped when the
// draw replaces every pixel anyway (a full-screen opaque layer).
void settleClearBefore(const SDL_Rect& dst, Blend blend, bool plainBlocks) {
    // The flag drops whether or not the fill runs, so only the first draw after a clear pays for
    // it. plainBlocks must be true only when the draw writes every pixel of dst; otherwise old
    // frame content would show through the gaps.
    Video& v = video();
    if (!v.clearPending) return;
    v.clearPending = false;
    if (!(plainBlocks && blend == Blend::Copy && covers(dst))) fill(v.canvas, v.clearArgb);
}

// A scaled draw composed in memory, with the pixels SDL's software renderer
// gives the same draw.
void composeScaled(const Image& image, const SDL_Rect& dst, int wholeScale, double angle, bool transparent,
                   bool mirrored) {
    const Blend blend = blendOf(image, transparent);
    // A rotated rectangle leaves its corners unwritten, so only an unrotated whole-number scale
    // may replace the clear.
    settleClearBefore(dst, blend, angle == 0.0 && wholeScale > 0);
    drawPlaced(video().canvas, image.pixels, dst.x, dst.y, dst.w, dst.h, wholeScale, angle, mirrored, blend);
}

}  // namespace

// Carries out a clear that no draw has settled yet. It has to run before the canvas is read, or a
// frame without draws would still hold the old pixels.
void settleClear() {
    Video& v = video();
    if (v.clearPending) fill(v.canvas, v.clearArgb);
    v.clearPending = false;
}

}  // namespace vexmoor_sdl

using namespace vexmoor_sdl;

// Each component keeps its low 8 bits, so 256 becomes 0. A composed clear already pending keeps
// the colour it was asked with.
void setClearColor(int red, int green, int blue) {
    Video& v = video();
    v.clearRed = Uint8(red);
    v.clearGreen = Uint8(green);
    v.clearBlue = Uint8(blue);
}

void clearBackBuffer() {
    Video& v = video();
    if (!v.started) return;
    if (v.compose) {
        // The colour is packed as opaque ARGB: red 16, green 32, blue 48 give 0xFF102030. The fill
        // itself waits for the first draw or settleClear.
        v.clearArgb = 0xFF000000u | Uint32(v.clearRed) << 16 | Uint32(v.clearGreen) << 8 | v.clearBlue;
        v.clearPending = true;
        return;
    }
    SDL_SetRenderDrawColor(v.renderer, v.clearRed, v.clearGreen, v.clearBlue, 255);
    SDL_RenderClear(v.renderer);
}

void drawImage(int x, int y, int handle, bool transparent) {
    const Image* image = findImage(handle);
    if (!image || !video().started) return;
    // Leaving before the clear is settled keeps it pending, so a later full-screen layer can still
    // save the fill.
    if (!reachesCanvas(x, y, image->source.w, image->source.h, kScreenWidth, kScreenHeight)) return;
    if (video().compose) {
        Blend blend = blendOf(*image, transparent);
        settleClearBefore(SDL_Rect{x, y, image->source.w, image->source.h}, blend, true);
        drawBlocks(video().canvas, image->pixels, x, y, 1, false, blend, Rounding::Shift8);
        return;
    }
    useBlend(*image, transparent);
    // Unscaled copies are clipped exactly by the renderer.
    SDL_Rect dst{x, y, image->source.w, image->source.h};
    SDL_RenderCopy(video().renderer, image->texture, &image->source, &dst);
}

void drawImageScaled(int x, int y, double scale, double angle, int handle, bool transparent,
                     bool mirrored) {
    const Image* image = findImage(handle);
    // Written as !(scale > 0.0) so that NaN is refused along with zero and negative scales.
    if (!image || !video().started || !(scale > 0.0) || !std::isfinite(angle)) return;
    double width = image->source.w * scale;
    double height = image->source.h * scale;
    // Tested while still floating point, so a huge or infinite size never reaches the conversion
    // to int.
    if (width > kMaxExtent || height > kMaxExtent) return;
    Placed at{};
    if (!placeCentred(x, y, int(std::lround(width)), int(std::lround(height)), kScreenWidth, kScreenHeight, &at))
        return;
    SDL_Rect dst{at.left, at.top, at.width, at.height};
    if (video().compose) {
        // 2.0 gives 2, while 1.5 and 0.5 give 0, meaning no whole scale; a pending clear is then
        // always filled first.
        int wholeScale = scale == std::floor(scale) ? int(scale) : 0;
        composeScaled(*image, dst, wholeScale, angle, transparent, mirrored);
        return;
    }
    useBlend(*image, transparent);
    if (angle == 0.0 && !mirrored) {
        // Nearest-neighbour scaling; SDL clips scaled copies exactly (the
        // pixel tests check every edge).
        SDL_RenderCopy(video().renderer, image->texture, &image->source, &dst);
        return;
    }
    // SDL takes degrees, so pi/2 becomes 90; the null centre makes it turn about the middle of
    // dst.
    SDL_RenderCopyEx(video().renderer, image->texture, &image->source, &dst,
                     angle * 180.0 / M_PI, nullptr, mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
}
