// Game controllers inside the SDL platform: they press the game's keys
// (platform.h says which) through the shared key levels
// (platform/common/key_levels.h). Called by the input code, on the thread
// that takes the events: no controller state changes anywhere else.
#pragma once

#include <SDL2/SDL.h>

#include "platform/common/key_levels.h"

namespace vexmoor_sdl {

void startControllers();
void stopControllers();
// One event taken from SDL's queue: a pad added or removed, a button, an
// axis. A pad unplugged lets go of all it held at once.
void controllerEvent(const SDL_Event& event, vexmoor_keys::KeyLevels& keys);
// After a batch of events: the sticks' arrows from where their axes now
// stand (both axes in, so a stick moved across does not press, for a moment,
// an arrow it never pointed at), and the keys they hold.
void settleControllers(vexmoor_keys::KeyLevels& keys);
// Focus lost: the pads hold nothing until read again.
void forgetControllers();
// Focus back: the pads' present state, as events may have been dropped.
void resyncControllers(vexmoor_keys::KeyLevels& keys);
// Pads open now (for tests).
int controllersOpen();
// The steering arrows (vexmoor_keys::Arrow bits) of a left stick position,
// in SDL's axis values.
unsigned stickBits(int x, int y);
// The same position scaled to -1..1, as the shared stick rules take it.
double stickAxis(int value);

}  // namespace vexmoor_sdl
