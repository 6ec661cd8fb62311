// Full screen as the player sees it. The window manager can enter or leave
// full screen on its own (its menu, a shortcut, wmctrl), and SDL's window flag
// does not follow such changes: a toggle that trusted the flag would ask for
// the state the window is already in, and the player's press would do nothing.
// The state here is what the window's placement shows: full screen when it
// covers its whole display.
#include "platform/sdl/sdl_internal.h"

namespace vexmoor_sdl {

namespace {
bool shownFull = false;

bool coversItsDisplay(SDL_Window* window) {
    int display = SDL_GetWindowDisplayIndex(window);
    SDL_Rect bounds{};
    if (display < 0 || SDL_GetDisplayBounds(display, &bounds) != 0) {
        return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
    }
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(window, &x, &y);
    SDL_GetWindowSize(window, &w, &h);
    return x == bounds.x && y == bounds.y && w == bounds.w && h == bounds.h;
}
}  // namespace

void startFullscreenTracking(SDL_Window* window) {
    shownFull = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
}

void noteWindowPlacement(SDL_Window* window) { shownFull = coversItsDisplay(window); }

void toggleFullscreen(SDL_Window* window) {
    bool flagFull = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
    bool wantFull = !shownFull;
    // SDL ignores a request for the state its flag already names; when the
    // window manager changed the state behind SDL's back, first bring the
    // flag in line (a request for the state the window is in, which changes
    // nothing on screen), then ask for the one wanted.
    if (flagFull == wantFull) SDL_SetWindowFullscreen(window, flagFull ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    SDL_SetWindowFullscreen(window, wantFull ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    shownFull = wantFull;
}

}  // namespace vexmoor_sdl
