// Keyboard and mouse levels, read at the moment of the call.
#include "platform/platform.h"
#include "platform/sdl/keymap.h"
#include "platform/sdl/sdl_internal.h"
#include "platform/sdl/view.h"

namespace vexmoor_sdl {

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

using namespace vexmoor_sdl;

namespace {
// Brings SDL's key and mouse state up to the present. The events stay
// queued for the next pumpMessages or pauseMs.
void refreshInput() { SDL_PumpEvents(); }
}  // namespace

int keyDown(int keyCode) {
    Video& v = video();
    if (!v.started) return 0;
    SDL_Scancode scancode = scancodeForKeyCode(keyCode);
    if (scancode == SDL_SCANCODE_UNKNOWN) return 0;
    refreshInput();
    const Uint8* keys = SDL_GetKeyboardState(nullptr);
    if (!keys[scancode]) return 0;
    // Alt+Enter toggles fullscreen; that Enter is the window's, not the game's.
    if (scancode == SDL_SCANCODE_RETURN && (v.enterTaken || (SDL_GetModState() & KMOD_ALT))) return 0;
    return 1;
}

void mousePosition(int* x, int* y) {
    int bx = 0, by = 0;
    Video& v = video();
    if (v.started) {
        refreshInput();
        int wx = 0, wy = 0, width = 0, height = 0;
        SDL_GetMouseState(&wx, &wy);
        SDL_GetWindowSize(v.window, &width, &height);
        windowToBackBuffer(fitBackBuffer(width, height), wx, wy, &bx, &by);
    }
    if (x) *x = bx;
    if (y) *y = by;
}

int mouseButtons() {
    if (!video().started) return 0;
    refreshInput();
    Uint32 held = SDL_GetMouseState(nullptr, nullptr);
    int bits = 0;
    if (held & SDL_BUTTON_LMASK) bits |= MOUSE_LEFT;
    if (held & SDL_BUTTON_RMASK) bits |= MOUSE_RIGHT;
    if (held & SDL_BUTTON_MMASK) bits |= MOUSE_MIDDLE;
    return bits;
}
