// Test-only views into the SDL platform, in a library of their own that
// only tests and benchmarks link. Never included by game code.
#pragma once

#include <SDL2/SDL.h>

#include <cstdint>
#include <vector>

namespace vexmoor_sdl {

// Copies the back buffer (what the game has drawn since the last present)
// as 640x480 0xAARRGGBB pixels. False before initPlatform.
bool testReadBackBuffer(std::uint32_t* pixels);
SDL_Window* testWindow();
// Copies what the window shows (output size w x h, 0xAARRGGBB) into
// `pixels`, resized to fit. False before initPlatform.
bool testReadWindow(std::vector<std::uint32_t>& pixels, int* w, int* h);
// Blacks out the window, as if the window system had lost its content.
void testBlankWindow();
// Whether the software renderer is in use.
bool testSoftwareRenderer();
// Whether frames are composed in memory (rather than drawn by the renderer).
bool testComposing();
// From the next initPlatform on, draw through the renderer even where the
// platform would compose frames in memory (to compare the two).
void testDrawThroughRenderer(bool on);
// SDL's name of the renderer in use ("software", "opengl", ...).
const char* testRendererName();

// Stops the audio device from pulling samples, so that the test alone drives
// the mixer through testMixSound.
void testHoldSoundOutput();
// Mixes the next `frames` stereo frames (44.1 kHz, float) of all voices.
void testMixSound(float* out, int frames);
bool testSoundAvailable();
// Whether the audio device is paused (as while the window is inactive).
bool testSoundOutputPaused();

}  // namespace vexmoor_sdl
