// Game controllers inside the SDL platform: they press the game's keys
// (platform.h says which). Called by the input and window code.
#pragma once

#include <SDL2/SDL.h>

namespace vexmoor_sdl {

void startControllers();
void stopControllers();
// Every button and stick event as SDL queues it (from the input's event
// watch): levels and press latches, and a pad unplugged lets go at once.
void watchController(const SDL_Event& event);
// After SDL has queued a batch of events (every pump): the sticks' arrows
// from where their axes now stand.
void settleControllers();
// A device-added event taken from the queue opens that pad.
void handleControllerDevice(const SDL_Event& event);
// Focus lost: nothing stays held, nothing is owed.
void forgetControllers();
// Focus back: the pads' present state, as events may have been dropped.
void resyncControllers();
void controllersNewFrame();
void controllersEndPause();
// Whether some controller holds the game key now (through its latch).
bool controllerKeyDown(int keyCode);
// Pads open now (for tests).
int controllersOpen();
// The arrow bits (as the pad levels) of a left stick position.
unsigned stickBits(int x, int y);

}  // namespace vexmoor_sdl
