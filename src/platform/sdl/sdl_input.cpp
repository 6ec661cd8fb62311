// Keyboard, mouse and controller levels, read at the moment of the call,
// with the short-press rule of press_latch.h: a press that came and went
// between two reads still shows, for the whole of the next frame. Every
// read first takes the events SDL has queued (takeEvents), so input changes
// only on the thread that runs the game, in the order of the events.
#include "platform/common/key_levels.h"
#include "platform/platform.h"
#include "platform/sdl/controller.h"
#include "platform/sdl/keymap.h"
#include "platform/sdl/sdl_internal.h"
#include "platform/sdl/view.h"

namespace vexmoor_sdl {

SDL_Scancode scancodeForKeyCode(int keyCode) {
    switch (keyCode) {
        case 0x01: return SDL_SCANCODE_ESCAPE;
        case 0x1C: return SDL_SCANCODE_RETURN;
        case 0x39: return SDL_SCANCODE_SPACE;
        case 0xC8: return SDL_SCANCODE_UP;
        case 0xCB: return SDL_SCANCODE_LEFT;
        case 0xCD: return SDL_SCANCODE_RIGHT;
        case 0xD0: return SDL_SCANCODE_DOWN;
        case 0x19: return SDL_SCANCODE_P;
        case 0x32: return SDL_SCANCODE_M;
        default: return SDL_SCANCODE_UNKNOWN;
    }
}

namespace {

using namespace vexmoor_keys;

constexpr SDL_Scancode kGameKeys[] = {SDL_SCANCODE_ESCAPE, SDL_SCANCODE_RETURN, SDL_SCANCODE_SPACE,
                                      SDL_SCANCODE_UP,     SDL_SCANCODE_LEFT,   SDL_SCANCODE_RIGHT,
                                      SDL_SCANCODE_DOWN,   SDL_SCANCODE_P,      SDL_SCANCODE_M};
constexpr int kGameKeyCodes[] = {KEY_ESCAPE, KEY_RETURN, KEY_SPACE, KEY_UP, KEY_LEFT,
                                 KEY_RIGHT,  KEY_DOWN,   KEY_P,     KEY_M};
constexpr int kKeyboardKeys = sizeof kGameKeys / sizeof kGameKeys[0];
constexpr Uint8 kButtons[] = {SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT, SDL_BUTTON_MIDDLE};
constexpr int kButtonBits[] = {MOUSE_LEFT, MOUSE_RIGHT, MOUSE_MIDDLE};
constexpr int kButtonCount = 3;

KeyLevels keys;
PressLatch buttons[kButtonCount];
// Enter pressed together with Alt toggles full screen; that Enter belongs to
// the window until it is released.
bool enterTaken = false;
// Where the last button press was made, in window pixels: a press shown
// late (released before any read) is read where it was made, not where the
// pointer went on to.
int pressX = 0, pressY = 0;

bool owedPressShown() {
    for (const PressLatch& latch : buttons) {
        if (latch.holding && !latch.down) return true;
    }
    return false;
}

int keyCodeOf(SDL_Scancode scancode) {
    for (int i = 0; i < kKeyboardKeys; ++i) {
        if (kGameKeys[i] == scancode) return kGameKeyCodes[i];
    }
    return 0;
}

int buttonIndex(Uint8 button) {
    for (int i = 0; i < kButtonCount; ++i) {
        if (kButtons[i] == button) return i;
    }
    return -1;
}

void forgetAll() {
    forgetKeys(keys);
    for (PressLatch& latch : buttons) latchForget(latch);
    forgetControllers();
    enterTaken = false;
}

}  // namespace

void inputEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const SDL_Keysym& key = event.key.keysym;
            const int code = keyCodeOf(key.scancode);
            if (code == 0) break;
            if (event.type == SDL_KEYUP) {
                holdKey(keys, code, kKeyboard, false);
                if (code == KEY_RETURN) enterTaken = false;
            } else if (code == KEY_RETURN && (key.mod & KMOD_ALT)) {
                enterTaken = true;
            } else {
                holdKey(keys, code, kKeyboard, true);
            }
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            int i = buttonIndex(event.button.button);
            if (i < 0) break;
            if (event.type == SDL_MOUSEBUTTONDOWN) {
                pressX = event.button.x;
                pressY = event.button.y;
                latchPress(buttons[i]);
            } else {
                latchRelease(buttons[i]);
            }
            break;
        }
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) forgetAll();
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) resyncControllers(keys);
            break;
        default: controllerEvent(event, keys); break;
    }
}

void settleInput() { settleControllers(keys); }

void startInput() {
    forgetAll();
    startControllers();
}

void stopInput() {
    stopControllers();
    forgetAll();
}

void inputNewFrame() {
    keysNewFrame(keys);
    for (PressLatch& latch : buttons) latchNewFrame(latch);
}

void inputEndPause() {
    keysEndPause(keys);
    for (PressLatch& latch : buttons) latchEndPause(latch);
}

}  // namespace vexmoor_sdl

using namespace vexmoor_sdl;

int keyDown(int keyCode) {
    if (!video().started) return 0;
    takeEvents(false);
    if (!readKey(keys, keyCode)) return 0;
    // Alt+Enter toggles full screen; an Enter of the keyboard alone, held
    // with Alt, is the window's, not the game's.
    if (keyCode == KEY_RETURN && keySources(keys, KEY_RETURN) == kKeyboard &&
        (enterTaken || (SDL_GetModState() & KMOD_ALT))) {
        return 0;
    }
    return 1;
}

int menuDirectionDown(int keyCode) {
    if (!video().started) return 0;
    if (keyCode != KEY_UP && keyCode != KEY_DOWN && keyCode != KEY_LEFT && keyCode != KEY_RIGHT) return 0;
    takeEvents(false);
    return readKey(keys, kMenuCode | keyCode) ? 1 : 0;
}

void mousePosition(int* x, int* y) {
    int bx = 0, by = 0;
    Video& v = video();
    if (v.started) {
        takeEvents(false);
        int wx = 0, wy = 0, width = 0, height = 0;
        SDL_GetMouseState(&wx, &wy);
        if (owedPressShown()) {
            wx = pressX;
            wy = pressY;
        }
        SDL_GetWindowSize(v.window, &width, &height);
        windowToBackBuffer(fitBackBuffer(width, height), wx, wy, &bx, &by);
    }
    if (x) *x = bx;
    if (y) *y = by;
}

int mouseButtons() {
    if (!video().started) return 0;
    takeEvents(false);
    int bits = 0;
    for (int i = 0; i < kButtonCount; ++i) {
        if (latchRead(buttons[i])) bits |= kButtonBits[i];
    }
    return bits;
}
