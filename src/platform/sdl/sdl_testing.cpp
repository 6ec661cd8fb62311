/*
 * Gives tests the pixels of the `back` target, the window and the software flag.
 */
#include "platform/sdl/sdl_testing.h"

#include "platform/sdl/sdl_internal.h"

namespace vexmoor_sdl {

bool testReadBackBuffer(std::uint32_t* pixels) {
    Video& v = video();
    if (!v.started) return false;
    // SDL reads from the current render target, so `back` is selected first.
    SDL_SetRenderTarget(v.renderer, v.back);
    return SDL_RenderReadPixels(v.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels,
                                kScreenWidth * 4) == 0;
}

SDL_Window* testWindow() { return video().window; }

bool testSoftwareRenderer() { return video().software; }

}  // namespace vexmoor_sdl
