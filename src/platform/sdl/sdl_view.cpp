#include "platform/sdl/keymap.h"
#include "platform/sdl/sdl_internal.h"
#include "platform/sdl/view.h"

namespace vexmoor_sdl {

Viewport fitBackBuffer(int outputWidth, int outputHeight) {
    int scale = outputWidth / kScreenWidth;
    if (outputHeight / kScreenHeight < scale) scale = outputHeight / kScreenHeight;
    if (scale < 1) scale = 1;
    Viewport view;
    view.scale = scale;
    view.x = (outputWidth - kScreenWidth * scale) / 2;
    view.y = (outputHeight - kScreenHeight * scale) / 2;
    return view;
}

namespace {
int floorDiv(int a, int b) {
    int q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}
}  // namespace

void windowToBackBuffer(const Viewport& view, int windowX, int windowY, int* x, int* y) {
    *x = floorDiv(windowX - view.x, view.scale);
    *y = floorDiv(windowY - view.y, view.scale);
}

SDL_Scancode scancodeForKeyCode(int keyCode) {
    switch (keyCode) {
        case 0x01: return SDL_SCANCODE_ESCAPE;
        case 0x1C: return SDL_SCANCODE_RETURN;
        case 0x39: return SDL_SCANCODE_SPACE;
        case 0xC8: return SDL_SCANCODE_UP;
        case 0xCB: return SDL_SCANCODE_LEFT;
        case 0xCD: return SDL_SCANCODE_RIGHT;
        case 0xD0: return SDL_SCANCODE_DOWN;
        default: return SDL_SCANCODE_UNKNOWN;
    }
}

}  // namespace vexmoor_sdl
