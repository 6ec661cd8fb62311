// Drawing into the back buffer: a software renderer with the desktop
// build's rules, pixel for pixel: nearest-neighbour blocks, centred draws
// starting at centre - extent / 2, exact clipping, colour key or alpha, and
// partly transparent pixels rounded as the desktop rounds them (two ways,
// after SDL's software blitters).
#include <cmath>
#include <cstring>

#include "platform/platform.h"
#include "platform/web/web_images.h"
#include "platform/web/web_internal.h"

namespace vexmoor_web {
namespace {

enum class Rounding {
    Shift8,  // per channel (s * a >> 8) + (d * (255 - a) >> 8)
    Div255,  // per channel s * a / 255 + (255 - a) * d / 255
};

// Source over destination with the source's alpha (the back buffer stays
// opaque).
template <Rounding R>
inline Pixel blend(Pixel src, Pixel dst) {
    std::uint32_t a = alphaOf(src);
    if (a == 0xFF) return src;
    if (a == 0) return dst;
    std::uint32_t out = kOpaque;
    for (int shift = 0; shift < 24; shift += 8) {
        std::uint32_t s = (src >> shift) & 0xFFu, d = (dst >> shift) & 0xFFu;
        std::uint32_t c = R == Rounding::Shift8 ? (s * a >> 8) + (d * (255 - a) >> 8) : s * a / 255 + (255 - a) * d / 255;
        out |= c << shift;
    }
    return out;
}

inline void put(Pixel* dst, Pixel src, bool blending, Rounding rounding) {
    if (!blending) {
        *dst = src | kOpaque;
    } else {
        *dst = rounding == Rounding::Shift8 ? blend<Rounding::Shift8>(src, *dst) : blend<Rounding::Div255>(src, *dst);
    }
}

// A copy of `image` with its top-left corner at (left, top), each source
// pixel a scale x scale block, mirrored left-right if asked.
template <Rounding R>
void copyBlocks(const Image& image, int left, int top, int scale, bool blending, bool mirrored) {
    Pixel* back = video().back;
    const long long right = left + (long long)image.width * scale;
    const long long bottom = top + (long long)image.height * scale;
    const int x0 = left < 0 ? 0 : left, y0 = top < 0 ? 0 : top;
    const int x1 = right > kScreenWidth ? kScreenWidth : int(right);
    const int y1 = bottom > kScreenHeight ? kScreenHeight : int(bottom);
    if (x0 >= x1 || y0 >= y1) return;
    // The source column of every back-buffer column, worked out once.
    int columns[kScreenWidth];
    for (int x = x0; x < x1; ++x) {
        int sx = (x - left) / scale;
        columns[x] = mirrored ? image.width - 1 - sx : sx;
    }
    int lastRow = -1;
    for (int y = y0; y < y1; ++y) {
        const int sy = (y - top) / scale;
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
                    out[x] = blend<R>(src, out[x]);
                }
            }
        } else {
            for (int x = x0; x < x1; ++x) out[x] = row[columns[x]] | kOpaque;
        }
    }
}

// A copy scaled to w x h (any scale) into the rectangle at (left, top),
// mirrored if asked, then turned by `angle` radians clockwise about the
// rectangle's centre: each back-buffer pixel takes the source pixel under
// its centre.
void copyTurned(const Image& image, int left, int top, int w, int h, double angle, bool blending,
                bool mirrored) {
    const double cx = left + w / 2.0, cy = top + h / 2.0;
    const double c = std::cos(angle), s = std::sin(angle);
    const double halfW = (std::fabs(c) * w + std::fabs(s) * h) / 2.0;
    const double halfH = (std::fabs(s) * w + std::fabs(c) * h) / 2.0;
    int x0 = int(std::floor(cx - halfW)) - 1, x1 = int(std::ceil(cx + halfW)) + 1;
    int y0 = int(std::floor(cy - halfH)) - 1, y1 = int(std::ceil(cy + halfH)) + 1;
    if (x0 < 0) x0 = 0;
    if (y0 < 0) y0 = 0;
    if (x1 > kScreenWidth) x1 = kScreenWidth;
    if (y1 > kScreenHeight) y1 = kScreenHeight;
    Pixel* back = video().back;
    for (int y = y0; y < y1; ++y) {
        const double dy = y + 0.5 - cy;
        for (int x = x0; x < x1; ++x) {
            const double dx = x + 0.5 - cx;
            // Back from the back buffer to the unturned rectangle.
            const double u = dx * c + dy * s + w / 2.0;
            const double v = -dx * s + dy * c + h / 2.0;
            if (!(u >= 0 && u < w && v >= 0 && v < h)) continue;
            int sx = int(u * image.width / w), sy = int(v * image.height / h);
            if (sx > image.width - 1) sx = image.width - 1;
            if (sy > image.height - 1) sy = image.height - 1;
            if (mirrored) sx = image.width - 1 - sx;
            put(back + y * kScreenWidth + x, image.pixels[std::size_t(sy) * image.stride + sx], blending,
                Rounding::Shift8);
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
    copyBlocks<Rounding::Shift8>(*image, x, y, 1, transparent && !image->opaque, false);
}

void drawImageScaled(int x, int y, double scale, double angle, int handle, bool transparent, bool mirrored) {
    const Image* image = findImage(handle);
    if (!image || !video().started || !(scale > 0.0)) return;
    double width = image->width * scale;
    double height = image->height * scale;
    if (width > 1e6 || height > 1e6) return;
    int extentX = int(std::lround(width));
    int extentY = int(std::lround(height));
    // The middle pixel (the right one of two for even extents) lies at the
    // point, as on the desktop.
    int left = x - extentX / 2;
    int top = y - extentY / 2;
    bool blending = transparent && !image->opaque;
    int wholeScale = scale == std::floor(scale) ? int(scale) : 0;
    if (angle == 0.0 && wholeScale > 0) {
        // The desktop rounds an enlargement wholly inside the back buffer
        // one way, and a copy at scale 1, a cut or a mirrored one the other.
        bool inside = left >= 0 && top >= 0 && left + extentX <= kScreenWidth && top + extentY <= kScreenHeight;
        if (wholeScale > 1 && !mirrored && inside) {
            copyBlocks<Rounding::Div255>(*image, left, top, wholeScale, blending, mirrored);
        } else {
            copyBlocks<Rounding::Shift8>(*image, left, top, wholeScale, blending, mirrored);
        }
        return;
    }
    if (extentX <= 0 || extentY <= 0) return;
    copyTurned(*image, left, top, extentX, extentY, angle, blending, mirrored);
}
