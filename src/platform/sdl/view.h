// Where the 640x480 back buffer appears in a window of any size: scaled by
// the largest whole multiple that fits (at least 1), centred, with black
// bars around it. Also the way back, from window to back-buffer pixels.
#pragma once

namespace vexmoor_sdl {

struct Viewport {
    int x = 0;
    int y = 0;
    int scale = 1;
};

Viewport fitBackBuffer(int outputWidth, int outputHeight);
// Window pixel to back-buffer pixel; not clamped, rounds toward -infinity so
// that the pixels left of and above the picture come out negative.
void windowToBackBuffer(const Viewport& view, int windowX, int windowY, int* x, int* y);

}  // namespace vexmoor_sdl
