// The DirectInput key codes the game uses, as SDL scancodes.
#pragma once

#include <SDL2/SDL_scancode.h>

namespace vexmoor_sdl {

// SDL_SCANCODE_UNKNOWN for a code the game does not use.
SDL_Scancode scancodeForKeyCode(int keyCode);

}  // namespace vexmoor_sdl
