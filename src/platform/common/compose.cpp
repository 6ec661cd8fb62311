#include "platform/common/compose.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vexmoor_compose {
namespace {

// SDL's per-pixel alpha blit (as SDL 2.26 runs it on x86-64): each
// channel (s * a >> 8) + (d * (255 - a) >> 8); the alpha of the pixel below
// stays. Fully opaque pixels are copied whole.
inline std::uint32_t blendShift8(std::uint32_t s, std::uint32_t d) {
    std::uint32_t a = s >> 24;
    if (a == 255) return s;
    if (a == 0) return d;
    std::uint32_t out = d & 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        std::uint32_t sc = (s >> shift) & 0xFF, dc = (d >> shift) & 0xFF;
        out |= ((sc * a >> 8) + (dc * (255 - a) >> 8)) << shift;
    }
    return out;
}

// SDL's scaling blitter: the source premultiplied by its alpha, then
// src + dst * (255 - a) / 255, alpha included.
inline std::uint32_t blendDiv255(std::uint32_t s, std::uint32_t d) {
    std::uint32_t a = s >> 24;
    if (a == 255) return s;
    if (a == 0) return d;
    std::uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        std::uint32_t sc = ((s >> shift) & 0xFF) * a / 255, dc = (d >> shift) & 0xFF;
        out |= (sc + (255 - a) * dc / 255) << shift;
    }
    std::uint32_t da = d >> 24;
    return out | (a + (255 - a) * da / 255) << 24;
}

// Runs are a few pixels long (one block): a plain loop, no library call.
inline void run(std::uint32_t* dst, int count, std::uint32_t s) {
    for (int i = 0; i < count; ++i) dst[i] = s;
}

template <Blend B, Rounding R>
inline void put(std::uint32_t* dst, int count, std::uint32_t s) {
    if constexpr (B == Blend::Copy) {
        run(dst, count, s | 0xFF000000u);
    } else if constexpr (B == Blend::Key) {
        if (s >> 24) run(dst, count, s);
    } else {
        std::uint32_t a = s >> 24;
        if (a == 255) {
            run(dst, count, s);
        } else if (a != 0) {
            for (int i = 0; i < count; ++i)
                dst[i] = R == Rounding::Shift8 ? blendShift8(s, dst[i]) : blendDiv255(s, dst[i]);
        }
    }
}

// One canvas row [x0, x1) of a block-scaled picture row: `phase` canvas
// pixels of the first block lie left of x0.
template <Blend B, Rounding R>
void blockRow(std::uint32_t* row, const std::uint32_t* source, int width, int x0, int x1, int firstColumn,
              int phase, int scale, bool mirrored) {
    int column = firstColumn;
    int run = scale - phase;
    for (int x = x0; x < x1; x += run, run = scale, ++column) {
        int count = std::min(run, x1 - x);
        put<B, R>(row + x, count, source[mirrored ? width - 1 - column : column]);
    }
}

template <Blend B, Rounding R>
void blocks(Canvas& canvas, const PixelView& picture, int left, int top, int scale, bool mirrored, int x0,
            int x1, int y0, int y1) {
    const int firstColumn = (x0 - left) / scale, phase = (x0 - left) % scale;
    for (int y = y0; y < y1;) {
        const int sourceRow = (y - top) / scale;
        const int rows = std::min(scale - (y - top) % scale, y1 - y);
        const std::uint32_t* source = picture.pixels + std::ptrdiff_t(sourceRow) * picture.pitch;
        std::uint32_t* first = canvas.pixels + std::ptrdiff_t(y) * canvas.pitch;
        blockRow<B, R>(first, source, picture.width, x0, x1, firstColumn, phase, scale, mirrored);
        for (int r = 1; r < rows; ++r) {
            std::uint32_t* row = first + std::ptrdiff_t(r) * canvas.pitch;
            if constexpr (B == Blend::Copy) {
                std::memcpy(row + x0, first + x0, std::size_t(x1 - x0) * 4);
            } else {
                blockRow<B, R>(row, source, picture.width, x0, x1, firstColumn, phase, scale, mirrored);
            }
        }
        y += rows;
    }
}

template <Rounding R>
void blocksBy(Blend blend, Canvas& canvas, const PixelView& picture, int left, int top, int scale, bool mirrored,
              int x0, int x1, int y0, int y1) {
    switch (blend) {
        case Blend::Copy: return blocks<Blend::Copy, R>(canvas, picture, left, top, scale, mirrored, x0, x1, y0, y1);
        case Blend::Key: return blocks<Blend::Key, R>(canvas, picture, left, top, scale, mirrored, x0, x1, y0, y1);
        case Blend::Alpha: return blocks<Blend::Alpha, R>(canvas, picture, left, top, scale, mirrored, x0, x1, y0, y1);
    }
}

}  // namespace

Blend blendFor(const PixelView& picture) {
    bool opaque = true;
    for (int y = 0; y < picture.height; ++y) {
        const std::uint32_t* row = picture.pixels + std::ptrdiff_t(y) * picture.pitch;
        for (int x = 0; x < picture.width; ++x) {
            std::uint32_t a = row[x] >> 24;
            if (a != 255) opaque = false;
            if (a != 0 && a != 255) return Blend::Alpha;
        }
    }
    return opaque ? Blend::Copy : Blend::Key;
}

void fill(Canvas& canvas, std::uint32_t argb) {
    for (int y = 0; y < canvas.height; ++y) {
        std::uint32_t* row = canvas.pixels + std::ptrdiff_t(y) * canvas.pitch;
        std::fill(row, row + canvas.width, argb);
    }
}

void drawBlocks(Canvas& canvas, const PixelView& picture, int left, int top, int scale, bool mirrored,
                Blend blend, Rounding rounding) {
    if (scale < 1 || picture.width <= 0 || picture.height <= 0) return;
    const long long right = left + (long long)picture.width * scale;
    const long long bottom = top + (long long)picture.height * scale;
    const int x0 = std::max(left, 0), y0 = std::max(top, 0);
    const int x1 = int(std::min<long long>(right, canvas.width));
    const int y1 = int(std::min<long long>(bottom, canvas.height));
    if (x0 >= x1 || y0 >= y1) return;
    if (rounding == Rounding::Shift8) {
        blocksBy<Rounding::Shift8>(blend, canvas, picture, left, top, scale, mirrored, x0, x1, y0, y1);
    } else {
        blocksBy<Rounding::Div255>(blend, canvas, picture, left, top, scale, mirrored, x0, x1, y0, y1);
    }
}

void drawTurned(Canvas& canvas, const PixelView& picture, int left, int top, int width, int height,
                double angle, bool mirrored, Blend blend, Rounding rounding) {
    if (width <= 0 || height <= 0 || picture.width <= 0 || picture.height <= 0) return;
    const double c = std::cos(angle), s = std::sin(angle);
    const double cx = left + width / 2.0, cy = top + height / 2.0;
    // The turned rectangle's bounding box, clipped to the canvas.
    const double halfW = (std::fabs(c) * width + std::fabs(s) * height) / 2.0;
    const double halfH = (std::fabs(s) * width + std::fabs(c) * height) / 2.0;
    const int x0 = std::max(0, int(std::floor(cx - halfW)) - 1);
    const int x1 = std::min(canvas.width, int(std::ceil(cx + halfW)) + 1);
    const int y0 = std::max(0, int(std::floor(cy - halfH)) - 1);
    const int y1 = std::min(canvas.height, int(std::ceil(cy + halfH)) + 1);
    for (int y = y0; y < y1; ++y) {
        std::uint32_t* row = canvas.pixels + std::ptrdiff_t(y) * canvas.pitch;
        const double dy = y + 0.5 - cy;
        for (int x = x0; x < x1; ++x) {
            const double dx = x + 0.5 - cx;
            // Back from the canvas to the unturned rectangle.
            const double u = dx * c + dy * s + width / 2.0;
            const double v = -dx * s + dy * c + height / 2.0;
            if (!(u >= 0 && u < width && v >= 0 && v < height)) continue;
            int column = std::min(picture.width - 1, int(u * picture.width / width));
            const int line = std::min(picture.height - 1, int(v * picture.height / height));
            if (mirrored) column = picture.width - 1 - column;
            const std::uint32_t p = picture.pixels[std::ptrdiff_t(line) * picture.pitch + column];
            if (blend == Blend::Copy) {
                row[x] = p | 0xFF000000u;
            } else {
                row[x] = rounding == Rounding::Shift8 ? blendShift8(p, row[x]) : blendDiv255(p, row[x]);
            }
        }
    }
}

void drawPlaced(Canvas& canvas, const PixelView& picture, int left, int top, int width, int height,
                int wholeScale, double angle, bool mirrored, Blend blend) {
    if (angle == 0.0 && wholeScale > 0) {
        const bool inside = left >= 0 && top >= 0 && left + width <= canvas.width && top + height <= canvas.height;
        const Rounding rounding = wholeScale > 1 && !mirrored && inside ? Rounding::Div255 : Rounding::Shift8;
        drawBlocks(canvas, picture, left, top, wholeScale, mirrored, blend, rounding);
        return;
    }
    drawTurned(canvas, picture, left, top, width, height, angle, mirrored, blend, Rounding::Shift8);
}

}  // namespace vexmoor_compose
