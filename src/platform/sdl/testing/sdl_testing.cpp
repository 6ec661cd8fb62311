// Test-only views into the SDL platform's state, linked only by tests and
// benchmarks (vexmoor_platform_sdl_testing), never by the shipped program.
#include "platform/sdl/testing/sdl_testing.h"

#include "platform/sdl/sdl_internal.h"

#include <cstring>

namespace vexmoor_sdl {

bool testReadBackBuffer(std::uint32_t* pixels) {
    Video& v = video();
    if (!v.started) return false;
    if (v.compose) {
        // presentFrame makes the same call before it shows the canvas, so the copy matches what a
        // present would put on screen.
        settleClear();
        // Row by row, because a locked texture's pitch may exceed kScreenWidth, while the output
        // rows are packed without gaps.
        for (int y = 0; y < kScreenHeight; ++y)
            std::memcpy(pixels + y * kScreenWidth, v.canvas.pixels + std::ptrdiff_t(y) * v.canvas.pitch,
                        std::size_t(kScreenWidth) * 4);
        return true;
    }
    // SDL reads pixels from the current target. The back buffer may stay selected afterwards,
    // since drawing continues there in this mode.
    SDL_SetRenderTarget(v.renderer, v.back);
    return SDL_RenderReadPixels(v.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels,
                                kScreenWidth * 4) == 0;
}

SDL_Window* testWindow() { return video().window; }

bool testReadWindow(std::vector<std::uint32_t>& pixels, int* w, int* h) {
    Video& v = video();
    if (!v.started) return false;
    SDL_SetRenderTarget(v.renderer, nullptr);
    SDL_GetRendererOutputSize(v.renderer, w, h);
    pixels.assign(std::size_t(*w) * std::size_t(*h), 0u);
    bool ok = SDL_RenderReadPixels(v.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), *w * 4) == 0;
    // Without composing, drawing goes to whatever target is current; left on the window, the next
    // frame's drawing would miss the back buffer.
    if (!v.compose) SDL_SetRenderTarget(v.renderer, v.back);
    return ok;
}

void testBlankWindow() {
    Video& v = video();
    if (!v.started) return;
    SDL_SetRenderTarget(v.renderer, nullptr);
    SDL_SetRenderDrawColor(v.renderer, 0, 0, 0, 255);
    SDL_RenderClear(v.renderer);
    // Only the window goes black: the frame and front textures keep their picture, so
    // representFront can bring it back.
    SDL_RenderPresent(v.renderer);
    if (!v.compose) SDL_SetRenderTarget(v.renderer, v.back);
}

bool testSoftwareRenderer() { return video().software; }

bool testComposing() { return video().compose; }

void testDrawThroughRenderer(bool on) { preferRendererDrawing(on); }

const char* testRendererName() {
    SDL_RendererInfo info{};
    // Gives an empty string, not null, when there is no renderer or SDL cannot describe it.
    if (!video().renderer || SDL_GetRendererInfo(video().renderer, &info) != 0) return "";
    return info.name;
}

void testMixSound(float* out, int frames) {
    SDL_AudioDeviceID device = audioDevice();
    // The lock keeps SDL's audio callback from running during the mix. Without a device (id 0)
    // there is no callback to hold off, and the mix runs unlocked.
    if (device) SDL_LockAudioDevice(device);
    mixSound(out, frames);
    if (device) SDL_UnlockAudioDevice(device);
}

void testHoldSoundOutput() {
    if (audioDevice()) SDL_PauseAudioDevice(audioDevice(), 1);
}

bool testSoundAvailable() { return audioRunning(); }

bool testSoundOutputPaused() {
    // False also when there is no device, so false alone does not mean that sound is playing.
    return audioDevice() && SDL_GetAudioDeviceStatus(audioDevice()) == SDL_AUDIO_PAUSED;
}

}  // namespace vexmoor_sdl
