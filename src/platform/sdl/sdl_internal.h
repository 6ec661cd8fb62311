// State shared by the SDL platform's files. Nothing here is visible to the
// game; platform.h is its only view of the machine.
#pragma once

#include <SDL2/SDL.h>

#include <cstdint>

#include "platform/common/compose.h"
#include "platform/common/handles.h"

namespace vexmoor_sdl {

using namespace vexmoor_compose;

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;

using namespace vexmoor_handles;

struct Video {
    bool started = false;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    // Two 640x480 targets: the game draws into `back`; presentFrame shows it
    // and swaps, so `front` always holds the last presented frame for
    // re-showing on expose while the game is paused or blocked.
    SDL_Texture* back = nullptr;
    SDL_Texture* front = nullptr;
    // Without a GPU the frame is composed in memory instead (compose.h), in
    // two streaming textures: the game draws into `canvas`, the pixels of
    // `drawing` (kept locked meanwhile); presentFrame shows it and swaps, so
    // `frame` holds the last presented frame. `back` and `front` are not made.
    bool compose = false;
    Canvas canvas;
    SDL_Texture* drawing = nullptr;
    SDL_Texture* frame = nullptr;
    bool drawingLocked = false;  // else `canvas` is memory of our own, copied
    // A clear not yet done: the first draw either covers the whole frame
    // with opaque pixels, or does it first.
    bool clearPending = false;
    Uint32 clearArgb = 0;
    bool software = true;
    bool closed = false;
    bool focusLost = false;
    bool minimized = false;
    Uint8 clearRed = 0, clearGreen = 0, clearBlue = 0;
};

Video& video();

// Startup/shutdown of the parts, called by initPlatform/shutdownPlatform.
void startSound();
void stopSoundSystem();
void pauseSoundOutput(bool paused);
bool startText();
void stopText();
void releaseImages();
void seedRandom();
void startInput();
void stopInput();
// Takes every event SDL has queued, in order, on the calling thread (the
// game's): the input's, then the window's (handleEvent; with
// representOnExpose, an expose shows the last frame again). Then the
// controllers' sticks are settled.
void takeEvents(bool representOnExpose);
// One event, as the input sees it (keys, buttons, controllers, focus).
void inputEvent(const SDL_Event& event);
// After a batch of events: the sticks' arrows.
void settleInput();
// Starts a frame for the short-press rule (once per pumpMessages).
void inputNewFrame();
// Ends the showing of missed presses (at the end of pauseMs).
void inputEndPause();

// Full screen as the window shows it, also after the window manager changed
// it; F11 and Alt+Enter toggle from there.
void startFullscreenTracking(SDL_Window* window);
void noteWindowPlacement(SDL_Window* window);
void toggleFullscreen(SDL_Window* window);

// For the test library (src/platform/sdl/testing): the audio device (0 when
// none), whether sound started, and one step of the mixer (the caller holds
// the device's lock).
SDL_AudioDeviceID audioDevice();
bool audioRunning();
void mixSound(float* out, int frames);

// Handles one window event (close, focus, expose, fullscreen keys). Returns
// true when the window's picture should be shown again.
bool handleEvent(const SDL_Event& event);
// Shows the last presented frame again (after an expose while paused).
void representFront();

// Does a pending clear of the composed frame.
void settleClear();

// Draw through the renderer even without a GPU, for comparing the two ways
// of drawing; takes effect at the next initPlatform.
void preferRendererDrawing(bool on);

// Prints one warning line on stderr.
void warn(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace vexmoor_sdl
