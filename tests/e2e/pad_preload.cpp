// Test only, never shipped: preloaded into the real program (LD_PRELOAD) to
// give it game controllers that the machine does not have. The program
// cannot see a pad from outside its process here (no /dev/uinput), so this
// attaches SDL's virtual joystick inside it, as a standard game controller,
// and works its buttons and stick as the test asks.
//
// The test appends command lines to the file named by VEXMOOR_TEST_PAD:
//   plug N | unplug N                (pad slot N, 0 to 3)
//   down N BUTTON | up N BUTTON      (a b x y back start up down left right)
//   tap N BUTTON                     (down, then up at the program's next pump)
//   hold N BUTTON SECONDS            (down, then up at the first pump that long
//                                     after; later commands wait for that)
//   stick N X Y                      (left stick, -32768 to 32767)
//   flick N X Y                      (the stick there, back at the next pump)
// They are carried out on the program's own thread, inside its calls of
// SDL_PumpEvents, so SDL sees them as it sees a real pad's.
#include <SDL2/SDL.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "test_pad.h"

namespace {

constexpr int kSlots = 4;

struct Slot {
    SDL_Joystick* joystick = nullptr;
    SDL_JoystickID id = -1;
    int tapButton = -1;    // let go at the next pump
    int heldButton = -1;   // let go once the clock passes heldUntil
    double heldUntil = 0;
    bool flicked = false;  // the stick back to the centre at the next pump
};

Slot slots[kSlots];

double now() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}
std::string pending;  // a command line not yet complete
off_t readUpTo = 0;
int file = -1;

int buttonNamed(const char* name) {
    struct Name {
        const char* name;
        SDL_GameControllerButton button;
    };
    static const Name names[] = {
        {"a", SDL_CONTROLLER_BUTTON_A},          {"b", SDL_CONTROLLER_BUTTON_B},
        {"x", SDL_CONTROLLER_BUTTON_X},          {"y", SDL_CONTROLLER_BUTTON_Y},
        {"back", SDL_CONTROLLER_BUTTON_BACK},    {"start", SDL_CONTROLLER_BUTTON_START},
        {"up", SDL_CONTROLLER_BUTTON_DPAD_UP},   {"down", SDL_CONTROLLER_BUTTON_DPAD_DOWN},
        {"left", SDL_CONTROLLER_BUTTON_DPAD_LEFT}, {"right", SDL_CONTROLLER_BUTTON_DPAD_RIGHT},
    };
    for (const Name& n : names) {
        if (std::strcmp(n.name, name) == 0) return n.button;
    }
    return -1;
}

void plug(Slot& slot) {
    if (slot.joystick) return;
    int index = attachTestPad();
    if (index < 0) {
        std::fprintf(stderr, "pad_preload: cannot attach: %s\n", SDL_GetError());
        return;
    }
    slot.joystick = SDL_JoystickOpen(index);
    slot.id = slot.joystick ? SDL_JoystickInstanceID(slot.joystick) : -1;
}

void unplug(Slot& slot) {
    if (!slot.joystick) return;
    int index = -1;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (SDL_JoystickGetDeviceInstanceID(i) == slot.id) index = i;
    }
    SDL_JoystickClose(slot.joystick);
    if (index >= 0) SDL_JoystickDetachVirtual(index);
    slot = Slot{};
}

void run(const std::string& line) {
    char verb[16] = "", what[16] = "";
    int n = -1, x = 0, y = 0;
    int fields = std::sscanf(line.c_str(), "%15s %d %15s", verb, &n, what);
    if (fields < 2 || n < 0 || n >= kSlots) return;
    Slot& slot = slots[n];
    if (std::strcmp(verb, "plug") == 0) return plug(slot);
    if (std::strcmp(verb, "unplug") == 0) return unplug(slot);
    if (!slot.joystick) return;
    const bool flick = std::strcmp(verb, "flick") == 0;
    if ((flick || std::strcmp(verb, "stick") == 0) &&
        std::sscanf(line.c_str(), "%*s %*d %d %d", &x, &y) == 2) {
        SDL_JoystickSetVirtualAxis(slot.joystick, SDL_CONTROLLER_AXIS_LEFTX, Sint16(x));
        SDL_JoystickSetVirtualAxis(slot.joystick, SDL_CONTROLLER_AXIS_LEFTY, Sint16(y));
        slot.flicked = flick;
        return;
    }
    int button = buttonNamed(what);
    if (fields < 3 || button < 0) return;
    const bool hold = std::strcmp(verb, "hold") == 0;
    bool down = std::strcmp(verb, "down") == 0 || std::strcmp(verb, "tap") == 0 || hold;
    double seconds = 0;
    if (hold && (std::sscanf(line.c_str(), "%*s %*d %*s %lf", &seconds) != 1)) return;
    SDL_JoystickSetVirtualButton(slot.joystick, button, down ? 1 : 0);
    if (std::strcmp(verb, "tap") == 0) slot.tapButton = button;
    if (hold) {
        slot.heldButton = button;
        slot.heldUntil = now() + seconds;
    }
}

void takeCommands() {
    for (Slot& slot : slots) {
        if (slot.joystick && slot.tapButton >= 0) {
            SDL_JoystickSetVirtualButton(slot.joystick, slot.tapButton, 0);
            slot.tapButton = -1;
        }
        if (slot.joystick && slot.heldButton >= 0 && now() >= slot.heldUntil) {
            SDL_JoystickSetVirtualButton(slot.joystick, slot.heldButton, 0);
            slot.heldButton = -1;
        }
        if (slot.joystick && slot.flicked) {
            SDL_JoystickSetVirtualAxis(slot.joystick, SDL_CONTROLLER_AXIS_LEFTX, 0);
            SDL_JoystickSetVirtualAxis(slot.joystick, SDL_CONTROLLER_AXIS_LEFTY, 0);
            slot.flicked = false;
        }
    }
    // Pads need SDL's joystick part, which the program starts in initPlatform.
    if (!SDL_WasInit(SDL_INIT_JOYSTICK)) return;
    if (file < 0) {
        const char* path = std::getenv("VEXMOOR_TEST_PAD");
        if (!path) return;
        file = open(path, O_RDONLY | O_CLOEXEC);
        if (file < 0) return;
    }
    char buffer[512];
    ssize_t got;
    while ((got = pread(file, buffer, sizeof buffer, readUpTo)) > 0) {
        readUpTo += got;
        pending.append(buffer, std::size_t(got));
    }
    std::size_t end;
    // Commands after a hold wait for its release.
    auto holding = [] {
        for (const Slot& slot : slots) {
            if (slot.heldButton >= 0) return true;
        }
        return false;
    };
    while (!holding() && (end = pending.find('\n')) != std::string::npos) {
        std::string line = pending.substr(0, end);
        pending.erase(0, end + 1);
        run(line);
        // One tap per pump, so that its release has a pump of its own.
        for (const Slot& slot : slots) {
            if (slot.tapButton >= 0 || slot.flicked) return;
        }
    }
}

__attribute__((constructor)) void allowPadsWithoutFocus() {
    // The test's window may not hold the keyboard focus on a bare X server.
    setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
}

}  // namespace

extern "C" void SDL_PumpEvents(void) {
    using Pump = void (*)(void);
    static Pump real = reinterpret_cast<Pump>(dlsym(RTLD_NEXT, "SDL_PumpEvents"));
    takeCommands();
    real();
}
