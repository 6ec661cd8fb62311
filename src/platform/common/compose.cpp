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
    // Offsets into the draw in 64 bits: `left` and `top` may lie far outside.
    const long long intoX = (long long)x0 - left;
    const int firstColumn = int(intoX / scale), phase = int(intoX % scale);
    for (int y = y0; y < y1;) {
        const long long intoY = (long long)y - top;
        const int sourceRow = int(intoY / scale);
        const int rows = std::min(scale - int(intoY % scale), y1 - y);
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

// One pixel of a turned draw.
inline void putTurned(std::uint32_t& dst, std::uint32_t p, Blend blend, Rounding rounding) {
    if (blend == Blend::Copy) {
        dst = p | 0xFF000000u;
    } else {
        dst = rounding == Rounding::Shift8 ? blendShift8(p, dst) : blendDiv255(p, dst);
    }
}

inline long long halfDown(long long n) { return n >= 0 ? n / 2 : -((1 - n) / 2); }

// `angle` as a whole number of quarter turns (0 to 3), or -1. Radians come
// as multiples of pi in doubles, so "whole" allows for their rounding.
int quarterTurns(double angle) {
    constexpr double kQuarter = 1.57079632679489661923;  // pi / 2
    const double quarters = angle / kQuarter;
    const double whole = std::nearbyint(quarters);
    if (!(std::fabs(quarters - whole) <= 1e-9)) return -1;
    const int turns = int(std::fmod(whole, 4.0));
    return turns < 0 ? turns + 4 : turns;
}

// A draw turned by whole quarter turns clockwise moves whole pixels, in
// integers. (In floating point, cos(pi / 2) is 6e-17, not 0: where the
// turned edges fall exactly on pixel centres, as they do when width and
// height differ in parity, its sign would decide for each pixel on which
// side it lies, tearing the picture.) An edge on a pixel centre takes the
// pixel on its left or top side in, and leaves it out on its right or
// bottom side, as for every other draw.
void drawQuarterTurned(Canvas& canvas, const PixelView& picture, int left, int top, int width, int height,
                       int quarters, bool mirrored, Blend blend, Rounding rounding) {
    const bool sideways = quarters % 2 == 1;
    const int turnedWidth = sideways ? height : width, turnedHeight = sideways ? width : height;
    // The centre stays where it is: twice the turned rectangle's left edge
    // is 2 * left + width - turnedWidth. Half of an odd one is an edge on
    // pixel centres; its first pixel is the one whose centre is on it.
    const long long turnedLeft = halfDown((long long)2 * left + width - turnedWidth);
    const long long turnedTop = halfDown((long long)2 * top + height - turnedHeight);
    const int x0 = int(std::clamp<long long>(turnedLeft, 0, canvas.width));
    const int x1 = int(std::clamp<long long>(turnedLeft + turnedWidth, 0, canvas.width));
    const int y0 = int(std::clamp<long long>(turnedTop, 0, canvas.height));
    const int y1 = int(std::clamp<long long>(turnedTop + turnedHeight, 0, canvas.height));
    for (int y = y0; y < y1; ++y) {
        std::uint32_t* row = canvas.pixels + std::ptrdiff_t(y) * canvas.pitch;
        const long long down = y - turnedTop;
        for (int x = x0; x < x1; ++x) {
            const long long across = x - turnedLeft;
            // The pixel of the unturned rectangle that lands here.
            long long u = across, v = down;
            switch (quarters) {
                case 1: u = down, v = height - 1 - across; break;
                case 2: u = width - 1 - across, v = height - 1 - down; break;
                case 3: u = width - 1 - down, v = across; break;
                default: break;
            }
            // The picture pixel under that pixel's centre.
            int column = int((2 * u + 1) * picture.width / (2LL * width));
            const int line = int((2 * v + 1) * picture.height / (2LL * height));
            if (mirrored) column = picture.width - 1 - column;
            putTurned(row[x], picture.pixels[std::ptrdiff_t(line) * picture.pitch + column], blend, rounding);
        }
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
    const int x1 = int(std::max<long long>(0, std::min<long long>(right, canvas.width)));
    const int y1 = int(std::max<long long>(0, std::min<long long>(bottom, canvas.height)));
    if (x0 >= x1 || y0 >= y1) return;
    if (rounding == Rounding::Shift8) {
        blocksBy<Rounding::Shift8>(blend, canvas, picture, left, top, scale, mirrored, x0, x1, y0, y1);
    } else {
        blocksBy<Rounding::Div255>(blend, canvas, picture, left, top, scale, mirrored, x0, x1, y0, y1);
    }
}

void drawTurned(Canvas& canvas, const PixelView& picture, int left, int top, int width, int height,
                double angle, bool mirrored, Blend blend, Rounding rounding) {
    if (width <= 0 || height <= 0 || picture.width <= 0 || picture.height <= 0 || !std::isfinite(angle)) return;
    const int quarters = quarterTurns(angle);
    if (quarters >= 0) {
        drawQuarterTurned(canvas, picture, left, top, width, height, quarters, mirrored, blend, rounding);
        return;
    }
    const double c = std::cos(angle), s = std::sin(angle);
    const double cx = left + width / 2.0, cy = top + height / 2.0;
    // The turned rectangle's bounding box, clipped to the canvas (in doubles
    // first: the draw may lie far outside int's range of the canvas).
    const double halfW = (std::fabs(c) * width + std::fabs(s) * height) / 2.0;
    const double halfH = (std::fabs(s) * width + std::fabs(c) * height) / 2.0;
    const int x0 = int(std::clamp(std::floor(cx - halfW) - 1, 0.0, double(canvas.width)));
    const int x1 = int(std::clamp(std::ceil(cx + halfW) + 1, 0.0, double(canvas.width)));
    const int y0 = int(std::clamp(std::floor(cy - halfH) - 1, 0.0, double(canvas.height)));
    const int y1 = int(std::clamp(std::ceil(cy + halfH) + 1, 0.0, double(canvas.height)));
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
            putTurned(row[x], picture.pixels[std::ptrdiff_t(line) * picture.pitch + column], blend, rounding);
        }
    }
}

void drawPlaced(Canvas& canvas, const PixelView& picture, int left, int top, int width, int height,
                int wholeScale, double angle, bool mirrored, Blend blend) {
    if (angle == 0.0 && wholeScale > 0) {
        const bool inside = left >= 0 && top >= 0 && (long long)left + width <= canvas.width &&
                            (long long)top + height <= canvas.height;
        const Rounding rounding = wholeScale > 1 && !mirrored && inside ? Rounding::Div255 : Rounding::Shift8;
        drawBlocks(canvas, picture, left, top, wholeScale, mirrored, blend, rounding);
        return;
    }
    drawTurned(canvas, picture, left, top, width, height, angle, mirrored, blend, Rounding::Shift8);
}

namespace {
// Where each output pixel along one axis samples: the picture pixel `from`,
// mixed with the next one by `weight` (of 256) where it crosses an edge.
struct Sample {
    int from, next;
    unsigned weight;
};
constexpr int kMaxSharpSize = 8192;
Sample sharpColumns[kMaxSharpSize];
Sample sharpRows[kMaxSharpSize];

void sharpSamples(Sample* out, int pictureSize, int outputSize, int enlargement) {
    const long long enlarged = (long long)pictureSize * enlargement;
    for (int i = 0; i < outputSize; ++i) {
        // The linear sample point in the enlarged picture, in 1/256 pixels.
        long long at = ((2LL * i + 1) * enlarged * 256 - 256LL * outputSize) / (2LL * outputSize);
        long long texel = at >> 8;
        long long after = texel + 1 < enlarged ? texel + 1 : enlarged - 1;
        Sample s{int(texel / enlargement), int(after / enlargement), unsigned(at & 255)};
        if (s.from == s.next) s.weight = 0;
        out[i] = s;
    }
}

inline std::uint32_t mix(std::uint32_t a, std::uint32_t b, unsigned weight) {
    const unsigned keep = 256 - weight;
    std::uint32_t rb = (((a & 0xFF00FFu) * keep + (b & 0xFF00FFu) * weight) >> 8) & 0xFF00FFu;
    std::uint32_t ag = ((((a >> 8) & 0xFF00FFu) * keep + ((b >> 8) & 0xFF00FFu) * weight) >> 8) & 0xFF00FFu;
    return rb | (ag << 8);
}

inline std::uint32_t sampleRow(const std::uint32_t* row, const Sample& c) {
    return c.weight ? mix(row[c.from], row[c.next], c.weight) : row[c.from];
}
}  // namespace

bool drawSharp(Canvas& canvas, const PixelView& picture, int enlargement) {
    if (canvas.width > kMaxSharpSize || canvas.height > kMaxSharpSize || enlargement < 1 || canvas.width < 1 ||
        canvas.height < 1) {
        return false;
    }
    static int columnsFor[3] = {0, 0, 0}, rowsFor[3] = {0, 0, 0};
    const int columnsKey[3] = {picture.width, canvas.width, enlargement};
    const int rowsKey[3] = {picture.height, canvas.height, enlargement};
    if (!std::equal(columnsKey, columnsKey + 3, columnsFor)) {
        sharpSamples(sharpColumns, picture.width, canvas.width, enlargement);
        std::copy(columnsKey, columnsKey + 3, columnsFor);
    }
    if (!std::equal(rowsKey, rowsKey + 3, rowsFor)) {
        sharpSamples(sharpRows, picture.height, canvas.height, enlargement);
        std::copy(rowsKey, rowsKey + 3, rowsFor);
    }
    for (int y = 0; y < canvas.height; ++y) {
        const Sample& r = sharpRows[y];
        const std::uint32_t* top = picture.pixels + std::size_t(r.from) * std::size_t(picture.pitch);
        const std::uint32_t* bottom = picture.pixels + std::size_t(r.next) * std::size_t(picture.pitch);
        std::uint32_t* out = canvas.pixels + std::size_t(y) * std::size_t(canvas.pitch);
        if (r.weight == 0) {
            for (int x = 0; x < canvas.width; ++x) out[x] = sampleRow(top, sharpColumns[x]);
        } else {
            for (int x = 0; x < canvas.width; ++x) {
                out[x] = mix(sampleRow(top, sharpColumns[x]), sampleRow(bottom, sharpColumns[x]), r.weight);
            }
        }
    }
    return true;
}

}  // namespace vexmoor_compose
