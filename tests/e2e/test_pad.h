// The test pad: SDL's virtual joystick with a standard controller's full set
// of buttons and axes, so that SDL maps it as a game controller. Shared by
// the platform's controller tests and the library preloaded into the program.
#pragma once

#include <SDL2/SDL.h>

// Attaches one test pad; its device index, or -1 (SDL_GetError says why).
inline int attachTestPad() {
    SDL_VirtualJoystickDesc desc;
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Vexmoor test pad";
    return SDL_JoystickAttachVirtualEx(&desc);
}
