// Where a scaled draw centred at a point lands, the same on every backend.
#pragma once

namespace vexmoor_placement {

// A draw wider or higher than this (in pixels) is not drawn.
constexpr double kMaxExtent = 1e6;

struct Placed {
    int left, top, width, height;
};

// The rectangle of a draw `width` x `height` pixels centred at (x, y): the
// middle pixel (the right, or lower, one of the two middle pixels for even
// extents) lies at the point, so odd sizes are placed the same way at every
// scale. False when no turn of the draw can reach a canvas of canvasWidth x
// canvasHeight: points far outside (up to the ends of int) stop here, and
// what passes stays far from int's limits.
inline bool placeCentred(int x, int y, int width, int height, int canvasWidth, int canvasHeight, Placed* out) {
    // However it is turned, no pixel of the draw is further than this from
    // its centre along either axis.
    const long long reach = (long long)width + height;
    if (x < -reach || x > canvasWidth + reach || y < -reach || y > canvasHeight + reach) return false;
    *out = Placed{x - width / 2, y - height / 2, width, height};
    return true;
}

// Whether a rectangle at (left, top) reaches into the canvas at all.
inline bool reachesCanvas(int left, int top, int width, int height, int canvasWidth, int canvasHeight) {
    return (long long)left + width > 0 && left < canvasWidth && (long long)top + height > 0 && top < canvasHeight;
}

}  // namespace vexmoor_placement
