// Where the 640x480 picture appears in an output (a window, a screen, a
// page's box) of any size, and the way back from output pixels to picture
// pixels: the one rule every backend follows. The browser page has a twin
// in JavaScript (page.html, pictureFit); tests/data/picture_fit.txt holds
// the cases both are checked against.
//
// A whole multiple of 640x480 where it covers at least 85% of the area of
// the largest 4:3 picture that fits, so that every game pixel is the same
// size; otherwise that largest picture, shown sharp: the frame enlarged by
// the next whole multiple (nearest neighbour), then scaled down to the
// picture's size in one smooth step (linear), so each game pixel's edge
// blends over at most one output pixel. Nearest neighbour at a fractional
// scale would make pixels of uneven widths that shimmer as the world
// scrolls; one smooth step from 640x480 would blur every pixel.
#pragma once

namespace vexmoor_picture {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

struct Fit {
    int x = 0, y = 0;  // top-left corner in the output
    int width = kWidth, height = kHeight;
    // The whole multiple the frame is enlarged by first: at a whole size
    // the picture itself (width == kWidth * enlargement); otherwise the next
    // one up, which the smooth step scales down to width x height.
    int enlargement = 1;
    bool whole() const { return width == kWidth * enlargement && height == kHeight * enlargement; }
};

inline Fit fitPicture(int outputWidth, int outputHeight) {
    if (outputWidth < 1) outputWidth = 1;
    if (outputHeight < 1) outputHeight = 1;
    const long long w = outputWidth, h = outputHeight;
    // The scale that fits, as a fraction: the output's limiting side over
    // the picture's.
    const bool widthLimits = w * kHeight <= h * kWidth;
    const long long side = widthLimits ? w : h;
    const long long unit = widthLimits ? kWidth : kHeight;
    const long long whole = side / unit;
    Fit fit;
    // (whole / fits)^2 >= 0.85, in integers.
    if (whole >= 1 && 100 * whole * whole * unit * unit >= 85 * side * side) {
        fit.enlargement = int(whole);
        fit.width = int(kWidth * whole);
        fit.height = int(kHeight * whole);
    } else {
        fit.enlargement = int(whole) + 1;
        // The largest 4:3 picture that fits, its other side rounded.
        fit.width = int(widthLimits ? w : (4 * h + 1) / 3);
        fit.height = int(widthLimits ? (3 * w + 2) / 4 : h);
    }
    fit.x = (outputWidth - fit.width) / 2;
    fit.y = (outputHeight - fit.height) / 2;
    return fit;
}

// Output pixel to picture pixel, through the same scale the picture is
// shown at. Not clamped; rounds toward -infinity, so the pixels left of and
// above the picture come out negative.
inline void outputToPicture(const Fit& fit, int outputX, int outputY, int* x, int* y) {
    auto floorDiv = [](long long a, long long b) {
        long long q = a / b;
        return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
    };
    *x = int(floorDiv((long long)(outputX - fit.x) * kWidth, fit.width));
    *y = int(floorDiv((long long)(outputY - fit.y) * kHeight, fit.height));
}

}  // namespace vexmoor_picture
