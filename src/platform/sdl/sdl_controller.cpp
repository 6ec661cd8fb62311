// Game controllers, through SDL's game controller API and its mappings (and
// a player's own, from SDL's standard environment variable). A controller is
// one more way to press the keys the game knows: every pad's buttons and
// stick are combined into one set of levels, each behind a press latch as
// the keys are.
#include "platform/sdl/controller.h"

#include "platform/common/press_latch.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_internal.h"

namespace vexmoor_sdl {
namespace {

// The levels a controller can hold, one bit each.
enum PadBit : unsigned {
    kUp = 1u << 0,
    kLeft = 1u << 1,
    kRight = 1u << 2,
    kDown = 1u << 3,
    kConfirm = 1u << 4,  // Space
    kStart = 1u << 5,    // Return and KEY_PAD_START
    kBack = 1u << 6,
};
constexpr int kLevelCount = 7;

struct Level {
    int keyCode;
    unsigned bits;  // the pad bits that hold this key
};
constexpr Level kLevels[] = {
    {KEY_UP, kUp},         {KEY_LEFT, kLeft},    {KEY_RIGHT, kRight},       {KEY_DOWN, kDown},
    {KEY_SPACE, kConfirm}, {KEY_RETURN, kStart}, {KEY_PAD_START, kStart}, {KEY_PAD_BACK, kBack},
};
constexpr int kKeyLevelCount = sizeof kLevels / sizeof kLevels[0];
static_assert(kLevelCount == 7, "one bit per level");

struct Button {
    SDL_GameControllerButton button;
    unsigned bit;
};
constexpr Button kButtons[] = {
    {SDL_CONTROLLER_BUTTON_DPAD_UP, kUp},     {SDL_CONTROLLER_BUTTON_DPAD_LEFT, kLeft},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, kRight}, {SDL_CONTROLLER_BUTTON_DPAD_DOWN, kDown},
    {SDL_CONTROLLER_BUTTON_A, kConfirm},      {SDL_CONTROLLER_BUTTON_START, kStart},
    {SDL_CONTROLLER_BUTTON_BACK, kBack},
};

constexpr int kMaxPads = 8;

struct Pad {
    SDL_GameController* controller = nullptr;
    SDL_JoystickID id = -1;
    unsigned buttons = 0;  // pad bits held by buttons
    int stickX = 0, stickY = 0;  // as the last axis events left them
    unsigned stick = 0;          // arrows of the stick, as last settled
};

Pad pads[kMaxPads];
// One latch per game key a controller can hold, fed by all pads together.
PressLatch latches[kKeyLevelCount];
unsigned combined = 0;
bool started = false;

unsigned padBits(const Pad& pad) { return pad.buttons | pad.stick; }

// Presses and releases the latches whose combined level changed.
void recombine() {
    unsigned now = 0;
    for (const Pad& pad : pads) {
        if (pad.controller) now |= padBits(pad);
    }
    unsigned changed = now ^ combined;
    combined = now;
    if (!changed) return;
    for (int i = 0; i < kKeyLevelCount; ++i) {
        if (!(changed & kLevels[i].bits)) continue;
        if (now & kLevels[i].bits) {
            latchPress(latches[i]);
        } else {
            latchRelease(latches[i]);
        }
    }
}

Pad* findPad(SDL_JoystickID id) {
    for (Pad& pad : pads) {
        if (pad.controller && pad.id == id) return &pad;
    }
    return nullptr;
}

// Reads a pad's whole state again (when it is opened, or the window comes
// back: events may have been dropped meanwhile).
void readPad(Pad& pad) {
    pad.buttons = 0;
    for (const Button& b : kButtons) {
        if (SDL_GameControllerGetButton(pad.controller, b.button)) pad.buttons |= b.bit;
    }
    pad.stickX = SDL_GameControllerGetAxis(pad.controller, SDL_CONTROLLER_AXIS_LEFTX);
    pad.stickY = SDL_GameControllerGetAxis(pad.controller, SDL_CONTROLLER_AXIS_LEFTY);
    pad.stick = stickBits(pad.stickX, pad.stickY);
}

void openPad(int deviceIndex) {
    SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    if (id < 0 || findPad(id)) return;
    for (Pad& pad : pads) {
        if (pad.controller) continue;
        pad.controller = SDL_GameControllerOpen(deviceIndex);
        if (!pad.controller) return;
        pad.id = id;
        readPad(pad);
        recombine();
        return;
    }
}

void closePad(Pad& pad) {
    SDL_GameControllerClose(pad.controller);
    pad = Pad{};
    recombine();
}

}  // namespace

unsigned stickBits(int x, int y) {
    // A round dead zone of a quarter of the range; beyond it, eight
    // directions of 45 degrees each (a direction holds within 67.5 degrees
    // of its axis, so the diagonals hold two arrows).
    const double dead = 0.25 * 32767.0;
    const double squared = double(x) * x + double(y) * y;
    if (squared <= dead * dead) return 0;
    const double reach = 0.38268343236 * SDL_sqrt(squared);  // cos 67.5 degrees
    unsigned bits = 0;
    if (x > reach) bits |= kRight;
    if (x < -reach) bits |= kLeft;
    if (y > reach) bits |= kDown;
    if (y < -reach) bits |= kUp;
    return bits;
}

void startControllers() {
    forgetControllers();
    // The pads already connected come as device-added events.
    started = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!started) warn("no game controllers (%s)", SDL_GetError());
}

void stopControllers() {
    for (Pad& pad : pads) {
        if (pad.controller) SDL_GameControllerClose(pad.controller);
        pad = Pad{};
    }
    forgetControllers();
    if (started) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    started = false;
}

void watchController(const SDL_Event& event) {
    switch (event.type) {
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            Pad* pad = findPad(event.cbutton.which);
            if (!pad) break;
            for (const Button& b : kButtons) {
                if (b.button != event.cbutton.button) continue;
                if (event.type == SDL_CONTROLLERBUTTONDOWN) {
                    pad->buttons |= b.bit;
                } else {
                    pad->buttons &= ~b.bit;
                }
            }
            recombine();
            break;
        }
        case SDL_CONTROLLERAXISMOTION: {
            Pad* pad = findPad(event.caxis.which);
            if (!pad) break;
            // The two axes come as two events: the stick's arrows follow
            // once both are in (settleControllers), so that a stick moved
            // from one side to another does not press, for a moment, an
            // arrow it never pointed at.
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) pad->stickX = event.caxis.value;
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) pad->stickY = event.caxis.value;
            break;
        }
        case SDL_CONTROLLERDEVICEREMOVED: {
            // Lets go of everything at once, before any later read.
            Pad* pad = findPad(event.cdevice.which);
            if (pad) closePad(*pad);
            break;
        }
        default: break;
    }
}

void handleControllerDevice(const SDL_Event& event) {
    if (event.type == SDL_CONTROLLERDEVICEADDED && started) openPad(event.cdevice.which);
}

void settleControllers() {
    for (Pad& pad : pads) {
        if (pad.controller) pad.stick = stickBits(pad.stickX, pad.stickY);
    }
    recombine();
}

void forgetControllers() {
    for (PressLatch& latch : latches) latchForget(latch);
    combined = 0;
    for (Pad& pad : pads) pad.buttons = 0, pad.stickX = 0, pad.stickY = 0, pad.stick = 0;
}

void resyncControllers() {
    for (Pad& pad : pads) {
        if (pad.controller) readPad(pad);
    }
    recombine();
}

void controllersNewFrame() {
    for (PressLatch& latch : latches) latchNewFrame(latch);
}

void controllersEndPause() {
    for (PressLatch& latch : latches) latchEndPause(latch);
}

bool controllerKeyDown(int keyCode) {
    bool down = false;
    for (int i = 0; i < kKeyLevelCount; ++i) {
        if (kLevels[i].keyCode == keyCode && latchRead(latches[i])) down = true;
    }
    return down;
}

int controllersOpen() {
    int count = 0;
    for (const Pad& pad : pads) count += pad.controller != nullptr;
    return count;
}

}  // namespace vexmoor_sdl
