// Drawing into the back buffer: a software renderer with the desktop
// build's placement rules (nearest-neighbour blocks, centred draws start at
// centre - extent / 2, exact clipping), colour key or alpha blending.
#include <cmath>
#include <cstring>

#include "platform/platform.h"
#include "platform/web/web_images.h"
#include "platform/web/web_internal.h"

namespace vexmoor_web {
namespace {

// Source over destination with the source's alpha, rounded to nearest.
inline Pixel blend(Pixel src, Pixel dst) {
    std::uint32_t a = alphaOf(src);
    if (a == 0xFF) return src;
    if (a == 0) return dst;
    std::uint32_t out = kOpaque;
    for (int shift = 0; shift < 24; shift += 8) {
        std::uint32_t s = (src >> shift) & 0xFFu, d = (dst >> shift) & 0xFFu;
        std::uint32_t c = (s * a + d * (255 - a) + 127) / 255;
        out |= c << shift;
    }
    return out;
}

inline void put(Pixel* dst, Pixel src, bool blending) {
    *dst = blending ? blend(src, *dst) : (src | kOpaque);
}

// An axis-aligned copy of `image` into the rectangle (left, top, w, h) of
// the back buffer, each destination pixel taking the source pixel under it.
void copyStretched(const Image& image, int left, int top, int w, int h, bool blending, bool mirrored) {
    Pixel* back = video().back;
    int x0 = left < 0 ? 0 : left, y0 = top < 0 ? 0 : top;
    int x1 = left + w > kScreenWidth ? kScreenWidth : left + w;
    int y1 = top + h > kScreenHeight ? kScreenHeight : top + h;
    if (x0 >= x1 || y0 >= y1) return;
    // The source column of every destination column, worked out once.
    int columns[kScreenWidth];
    for (int x = x0; x < x1; ++x) {
        int sx = int((long long)(x - left) * image.width / w);
        columns[x] = mirrored ? image.width - 1 - sx : sx;
    }
    int lastRow = -1;
    for (int y = y0; y < y1; ++y) {
        int sy = int((long long)(y - top) * image.height / h);
        Pixel* out = back + y * kScreenWidth;
        if (!blending && sy == lastRow) {
            // A plain copy of the same source row: the line above again.
            std::memcpy(out + x0, out - kScreenWidth + x0, std::size_t(x1 - x0) * sizeof(Pixel));
            continue;
        }
        lastRow = sy;
        const Pixel* row = image.pixels + std::size_t(sy) * image.stride;
        if (blending) {
            for (int x = x0; x < x1; ++x) {
                Pixel src = row[columns[x]];
                std::uint32_t a = alphaOf(src);
                if (a == 0xFF) {
                    out[x] = src;
                } else if (a != 0) {
                    out[x] = blend(src, out[x]);
                }
            }
        } else {
            for (int x = x0; x < x1; ++x) out[x] = row[columns[x]] | kOpaque;
        }
    }
}

// A turned copy: every back-buffer pixel whose centre falls inside the
// turned rectangle takes the source pixel under it.
void copyTurned(const Image& image, int left, int top, int w, int h, double angle, bool blending,
                bool mirrored) {
    const double cx = left + w / 2.0, cy = top + h / 2.0;
    const double c = std::cos(angle), s = std::sin(angle);
    const double reach = std::sqrt(double(w) * w + double(h) * h) / 2.0 + 1.0;
    int x0 = int(std::floor(cx - reach)), x1 = int(std::ceil(cx + reach));
    int y0 = int(std::floor(cy - reach)), y1 = int(std::ceil(cy + reach));
    if (x0 < 0) x0 = 0;
    if (y0 < 0) y0 = 0;
    if (x1 > kScreenWidth) x1 = kScreenWidth;
    if (y1 > kScreenHeight) y1 = kScreenHeight;
    Pixel* back = video().back;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
            // Turn back by the angle (clockwise on screen for a positive one).
            double u = dx * c + dy * s + w / 2.0;
            double v = -dx * s + dy * c + h / 2.0;
            if (u < 0 || v < 0 || u >= w || v >= h) continue;
            int sx = int(u * image.width / w), sy = int(v * image.height / h);
            if (sx >= image.width || sy >= image.height) continue;
            if (mirrored) sx = image.width - 1 - sx;
            put(back + y * kScreenWidth + x, image.pixels[std::size_t(sy) * image.stride + sx], blending);
        }
    }
}

}  // namespace
}  // namespace vexmoor_web

using namespace vexmoor_web;

void setClearColor(int red, int green, int blue) {
    video().clear = pixelFromRgb((std::uint32_t(red & 255) << 16) | (std::uint32_t(green & 255) << 8) |
                                 std::uint32_t(blue & 255));
}

void clearBackBuffer() {
    Video& v = video();
    if (!v.started) return;
    for (Pixel& p : v.back) p = v.clear;
}

void drawImage(int x, int y, int handle, bool transparent) {
    const Image* image = findImage(handle);
    if (!image || !video().started) return;
    copyStretched(*image, x, y, image->width, image->height, transparent && !image->opaque, false);
}

void drawImageScaled(int x, int y, double scale, double angle, int handle, bool transparent, bool mirrored) {
    const Image* image = findImage(handle);
    if (!image || !video().started || !(scale > 0.0)) return;
    double width = image->width * scale;
    double height = image->height * scale;
    if (width > 1e6 || height > 1e6) return;
    int extentX = int(std::lround(width));
    int extentY = int(std::lround(height));
    if (extentX <= 0 || extentY <= 0) return;
    // The middle pixel (the right one of two for even extents) lies at the
    // point, as on the desktop.
    int left = x - extentX / 2;
    int top = y - extentY / 2;
    bool blending = transparent && !image->opaque;
    if (angle == 0.0) {
        copyStretched(*image, left, top, extentX, extentY, blending, mirrored);
    } else {
        copyTurned(*image, left, top, extentX, extentY, angle, blending, mirrored);
    }
}
