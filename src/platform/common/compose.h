// Composing a frame in memory: 32-bit pixels with alpha in the top byte
// (0xAARRGGBB on the desktop, R, G, B, A bytes in the browser: the three
// colour channels are treated alike), whole-number nearest-neighbour
// scaling, mirrored and turned draws, clipping at the canvas's edges. The
// desktop uses it in place of SDL's software renderer, whose scaled copies
// with blending go through a generic per-pixel path several times slower
// than this, and the browser build draws with it, so both give SDL's own
// pixels (the platform tests compare the two).
#pragma once

#include <cstdint>

namespace vexmoor_compose {

// Pixels of a picture or a part of one; `pitch` counts pixels per row.
struct PixelView {
    const std::uint32_t* pixels = nullptr;
    int width = 0, height = 0, pitch = 0;
};

struct Canvas {
    std::uint32_t* pixels = nullptr;  // rows of `pitch` pixels
    int width = 0, height = 0, pitch = 0;
};

enum class Blend {
    Copy,   // every pixel replaces what is there, as an opaque one
    Key,    // alpha is only ever 0 (skip) or 255 (copy)
    Alpha,  // any alpha
};

// How a partly transparent pixel mixes with the one below. SDL's software
// blitters round two ways, and frames must come out as they always have:
// its per-pixel alpha blit takes (s * a >> 8) + (d * (255 - a) >> 8) per
// channel; its scaling blitter takes s * a / 255 + d * (255 - a) / 255.
enum class Rounding { Shift8, Div255 };

// What kind of pixels a picture holds, for the cheapest Blend that is exact.
Blend blendFor(const PixelView& picture);

void fill(Canvas& canvas, std::uint32_t argb);

// Draws `picture` with its top-left corner at (left, top), each pixel a
// scale x scale block, mirrored left-right if asked.
void drawBlocks(Canvas& canvas, const PixelView& picture, int left, int top, int scale, bool mirrored,
                Blend blend, Rounding rounding);

// Draws `picture` scaled to width x height (any scale) into the rectangle
// at (left, top), mirrored if asked, then turned by `angle` radians
// clockwise about the rectangle's centre; each canvas pixel takes the
// picture pixel under its centre.
void drawTurned(Canvas& canvas, const PixelView& picture, int left, int top, int width, int height,
                double angle, bool mirrored, Blend blend, Rounding rounding);

// Draws `picture` into the rectangle at (left, top) of width x height, as
// SDL's software renderer does the same draw: whole-number blocks when
// `wholeScale` > 0 and there is no turn, rounding partly transparent pixels
// as its scaling blitter for an enlargement wholly inside the canvas and as
// its per-pixel alpha blit for a copy at scale 1, one cut by an edge (it
// scales into a scratch picture first) and a mirrored or turned one.
void drawPlaced(Canvas& canvas, const PixelView& picture, int left, int top, int width, int height,
                int wholeScale, double angle, bool mirrored, Blend blend);

// Fills the whole canvas with `picture` as if enlarged by `enlargement`
// (nearest neighbour) and then scaled down to the canvas linearly, in one
// pass: each picture pixel's edge blends over at most one canvas pixel
// where the canvas is over half the enlarged size. False, drawing nothing,
// for a canvas over 8192 pixels either way.
bool drawSharp(Canvas& canvas, const PixelView& picture, int enlargement);

}  // namespace vexmoor_compose
