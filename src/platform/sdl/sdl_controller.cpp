// Game controllers, through SDL's game controller API and its mappings (and
// a player's own, from SDL's standard environment variable). A controller is
// one more source of the keys the game knows (platform/common/key_levels.h):
// every pad's buttons and stick combined.
#include "platform/sdl/controller.h"

#include "platform/platform.h"
#include "platform/sdl/sdl_internal.h"

namespace vexmoor_sdl {
namespace {

using namespace vexmoor_keys;

struct Button {
    SDL_GameControllerButton button;
    unsigned bit;
};
constexpr Button kButtons[] = {
    {SDL_CONTROLLER_BUTTON_DPAD_UP, kArrowUp},     {SDL_CONTROLLER_BUTTON_DPAD_LEFT, kArrowLeft},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, kArrowRight}, {SDL_CONTROLLER_BUTTON_DPAD_DOWN, kArrowDown},
    {SDL_CONTROLLER_BUTTON_A, kPadA},              {SDL_CONTROLLER_BUTTON_START, kPadStart},
    {SDL_CONTROLLER_BUTTON_BACK, kPadBack},
};

constexpr int kMaxPads = 8;

struct Opened {
    SDL_GameController* controller = nullptr;
    SDL_JoystickID id = -1;
    int stickX = 0, stickY = 0;  // as the last axis events left them
};

Opened opened[kMaxPads];
Pad pads[kMaxPads];
bool started = false;

int findPad(SDL_JoystickID id) {
    for (int i = 0; i < kMaxPads; ++i) {
        if (opened[i].controller && opened[i].id == id) return i;
    }
    return -1;
}

// Reads a pad's whole state again (when it is opened, or the window comes
// back: events may have been dropped meanwhile).
void readPad(int i) {
    Opened& o = opened[i];
    pads[i].connected = true;
    pads[i].buttons = 0;
    for (const Button& b : kButtons) {
        if (SDL_GameControllerGetButton(o.controller, b.button)) pads[i].buttons |= b.bit;
    }
    o.stickX = SDL_GameControllerGetAxis(o.controller, SDL_CONTROLLER_AXIS_LEFTX);
    o.stickY = SDL_GameControllerGetAxis(o.controller, SDL_CONTROLLER_AXIS_LEFTY);
}

void openPad(int deviceIndex) {
    SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    if (id < 0 || findPad(id) >= 0) return;
    for (int i = 0; i < kMaxPads; ++i) {
        if (opened[i].controller) continue;
        opened[i].controller = SDL_GameControllerOpen(deviceIndex);
        if (!opened[i].controller) return;
        opened[i].id = id;
        readPad(i);
        return;
    }
}

void closePad(int i) {
    SDL_GameControllerClose(opened[i].controller);
    opened[i] = Opened{};
    dropPad(pads[i]);
}

}  // namespace

double stickAxis(int value) {
    const double v = value / 32767.0;
    return v < -1 ? -1 : v > 1 ? 1 : v;
}

unsigned stickBits(int x, int y) { return steerArrows(stickAxis(x), stickAxis(y)); }

void startControllers() {
    forgetControllers();
    // The pads already connected come as device-added events.
    started = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!started) warn("no game controllers (%s)", SDL_GetError());
}

void stopControllers() {
    for (int i = 0; i < kMaxPads; ++i) {
        if (opened[i].controller) closePad(i);
    }
    if (started) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    started = false;
}

void controllerEvent(const SDL_Event& event, KeyLevels& keys) {
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED:
            if (started) openPad(event.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED: {
            // Lets go of everything at once, before any later read.
            const int i = findPad(event.cdevice.which);
            if (i >= 0) closePad(i);
            settleControllers(keys);
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const int i = findPad(event.cbutton.which);
            if (i < 0) break;
            for (const Button& b : kButtons) {
                if (b.button != event.cbutton.button) continue;
                if (event.type == SDL_CONTROLLERBUTTONDOWN) {
                    pads[i].buttons |= b.bit;
                } else {
                    pads[i].buttons &= ~b.bit;
                }
            }
            // A button's press and release both count, even within one batch.
            settlePads(keys, pads, kMaxPads);
            break;
        }
        case SDL_CONTROLLERAXISMOTION: {
            const int i = findPad(event.caxis.which);
            if (i < 0) break;
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) opened[i].stickX = event.caxis.value;
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) opened[i].stickY = event.caxis.value;
            break;
        }
        default: break;
    }
}

void settleControllers(KeyLevels& keys) {
    for (int i = 0; i < kMaxPads; ++i) {
        if (opened[i].controller) moveStick(pads[i], stickAxis(opened[i].stickX), stickAxis(opened[i].stickY));
    }
    settlePads(keys, pads, kMaxPads);
}

void forgetControllers() {
    for (int i = 0; i < kMaxPads; ++i) {
        const bool connected = opened[i].controller != nullptr;
        dropPad(pads[i]);
        pads[i].connected = connected;
        opened[i].stickX = opened[i].stickY = 0;
    }
}

void resyncControllers(KeyLevels& keys) {
    for (int i = 0; i < kMaxPads; ++i) {
        if (opened[i].controller) readPad(i);
    }
    settleControllers(keys);
}

int controllersOpen() {
    int count = 0;
    for (const Opened& o : opened) count += o.controller != nullptr;
    return count;
}

}  // namespace vexmoor_sdl
