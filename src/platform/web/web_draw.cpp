// Drawing into the back buffer with the desktop's own in-memory compositor,
// so every draw gives the desktop's pixels.
#include <cmath>

#include "platform/common/compose.h"
#include "platform/platform.h"
#include "platform/web/web_images.h"
#include "platform/web/web_internal.h"

using namespace vexmoor_web;
using namespace vexmoor_compose;

namespace {

Canvas backBuffer() { return Canvas{video().back, kScreenWidth, kScreenHeight, kScreenWidth}; }

Blend blendOf(const Image& image, bool transparent) { return transparent ? image.blend : Blend::Copy; }

}  // namespace

void setClearColor(int red, int green, int blue) {
    video().clear = pixelFromRgb((std::uint32_t(red & 255) << 16) | (std::uint32_t(green & 255) << 8) |
                                 std::uint32_t(blue & 255));
}

void clearBackBuffer() {
    Video& v = video();
    if (!v.started) return;
    Canvas canvas = backBuffer();
    fill(canvas, v.clear);
}

void drawImage(int x, int y, int handle, bool transparent) {
    const Image* image = findImage(handle);
    if (!image || !video().started) return;
    Canvas canvas = backBuffer();
    drawBlocks(canvas, image->pixels, x, y, 1, false, blendOf(*image, transparent), Rounding::Shift8);
}

void drawImageScaled(int x, int y, double scale, double angle, int handle, bool transparent, bool mirrored) {
    const Image* image = findImage(handle);
    if (!image || !video().started || !(scale > 0.0)) return;
    double width = image->pixels.width * scale;
    double height = image->pixels.height * scale;
    if (width > 1e6 || height > 1e6) return;
    int extentX = int(std::lround(width));
    int extentY = int(std::lround(height));
    // The middle pixel (the right one of two for even extents) lies at the
    // point, as on the desktop.
    int left = x - extentX / 2;
    int top = y - extentY / 2;
    int wholeScale = scale == std::floor(scale) ? int(scale) : 0;
    Canvas canvas = backBuffer();
    drawPlaced(canvas, image->pixels, left, top, extentX, extentY, wholeScale, angle, mirrored,
               blendOf(*image, transparent));
}
