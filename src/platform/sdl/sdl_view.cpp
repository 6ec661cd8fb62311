/*
 * Centres the 640x480 picture at a whole-number scale and maps window points back into it.
 */
#include "platform/sdl/sdl_internal.h"
#include "platform/sdl/view.h"

namespace vexmoor_sdl {

Viewport fitBackBuffer(int outputWidth, int outputHeight) {
    int scale = outputWidth / kScreenWidth;
    if (outputHeight / kScreenHeight < scale) scale = outputHeight / kScreenHeight;
    // An output under 640x480 would give 0, the divisor in windowToBackBuffer.
    if (scale < 1) scale = 1;
    Viewport view;
    view.scale = scale;
    view.x = (outputWidth - kScreenWidth * scale) / 2;
    view.y = (outputHeight - kScreenHeight * scale) / 2;
    return view;
}

namespace {
// Rounds down, not toward zero: at scale 2, one pixel left of the picture gives -1, not 0.
int floorDiv(int a, int b) {
    int q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}
}  // namespace

void windowToBackBuffer(const Viewport& view, int windowX, int windowY, int* x, int* y) {
    *x = floorDiv(windowX - view.x, view.scale);
    *y = floorDiv(windowY - view.y, view.scale);
}

}  // namespace vexmoor_sdl
