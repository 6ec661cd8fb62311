// Drawing into the back buffer with the desktop's own in-memory compositor,
// so every draw gives the desktop's pixels.
#include <cmath>

#include "platform/common/compose.h"
#include "platform/common/placement.h"
#include "platform/platform.h"
#include "platform/web/web_images.h"
#include "platform/web/web_internal.h"

using namespace vexmoor_web;
using namespace vexmoor_compose;
using namespace vexmoor_placement;

namespace {

// A view onto the shared buffer, not a copy; its rows lie end to end, so the step from row to row
// is the screen width.
Canvas backBuffer() { return Canvas{video().back, kScreenWidth, kScreenHeight, kScreenWidth}; }

// The blend picked when the image was issued counts only if the caller asks for transparency.
Blend blendOf(const Image& image, bool transparent) { return transparent ? image.blend : Blend::Copy; }

}  // namespace

// Components wrap rather than clamp: 256 becomes 0 and -1 becomes 255. A colour set before
// initPlatform is lost, since starting resets it to opaque black.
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
    // Written as !(scale > 0.0) so that NaN is refused along with zero and negative scales.
    if (!image || !video().started || !(scale > 0.0) || !std::isfinite(angle)) return;
    double width = image->pixels.width * scale;
    double height = image->pixels.height * scale;
    // Compared while still doubles, so a huge or infinite scale is turned away before lround and
    // the int conversion could overflow.
    if (width > kMaxExtent || height > kMaxExtent) return;
    Placed at{};
    if (!placeCentred(x, y, int(std::lround(width)), int(std::lround(height)), kScreenWidth, kScreenHeight, &at))
        return;
    // 2.0 gives 2, while 1.5 gives 0, which marks a fractional scale.
    int wholeScale = scale == std::floor(scale) ? int(scale) : 0;
    Canvas canvas = backBuffer();
    drawPlaced(canvas, image->pixels, at.left, at.top, at.width, at.height, wholeScale, angle, mirrored,
               blendOf(*image, transparent));
}
