// Drawing into the back buffer.
#include <cmath>

#include "platform/platform.h"
#include "platform/sdl/images.h"
#include "platform/sdl/placement.h"
#include "platform/sdl/sdl_internal.h"

namespace vexmoor_sdl {
namespace {

void useBlend(const Image& image, bool transparent) {
    SDL_SetTextureBlendMode(image.texture,
                            transparent && !image.opaque ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
}

}  // namespace
}  // namespace vexmoor_sdl

using namespace vexmoor_sdl;

void setClearColor(int red, int green, int blue) {
    Video& v = video();
    v.clearRed = Uint8(red);
    v.clearGreen = Uint8(green);
    v.clearBlue = Uint8(blue);
}

void clearBackBuffer() {
    Video& v = video();
    if (!v.started) return;
    SDL_SetRenderDrawColor(v.renderer, v.clearRed, v.clearGreen, v.clearBlue, 255);
    SDL_RenderClear(v.renderer);
}

void drawImage(int x, int y, int handle, bool transparent) {
    const Image* image = findImage(handle);
    if (!image || !video().started) return;
    useBlend(*image, transparent);
    // Unscaled copies are clipped exactly by the renderer.
    SDL_Rect dst{x, y, image->source.w, image->source.h};
    SDL_RenderCopy(video().renderer, image->texture, &image->source, &dst);
}

void drawImageScaled(int x, int y, double scale, double angle, int handle, bool transparent,
                     bool mirrored) {
    const Image* image = findImage(handle);
    if (!image || !video().started || !(scale > 0.0)) return;
    useBlend(*image, transparent);
    double width = image->source.w * scale;
    double height = image->source.h * scale;
    if (width > 1e6 || height > 1e6) return;
    int extentX = int(std::lround(width));
    int extentY = int(std::lround(height));
    int left = centredStart(x, extentX);
    int top = centredStart(y, extentY);
    SDL_Rect dst{left, top, extentX, extentY};
    if (angle == 0.0 && !mirrored) {
        // Nearest-neighbour scaling; SDL clips scaled copies exactly (the
        // pixel tests check every edge).
        SDL_RenderCopy(video().renderer, image->texture, &image->source, &dst);
        return;
    }
    SDL_RenderCopyEx(video().renderer, image->texture, &image->source, &dst,
                     angle * 180.0 / M_PI, nullptr, mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
}
