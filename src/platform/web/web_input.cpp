// Keyboard, mouse and game controller levels. The page's event handlers
// (and, once a frame, its reading of the controllers) report presses and
// releases here (already in back-buffer pixels and DirectInput codes); the
// game reads levels through the press latch, so a tap shorter than a frame
// still reads as held for the next frame.
#include <emscripten/emscripten.h>

#include "platform/common/press_latch.h"
#include "platform/platform.h"
#include "platform/web/web_internal.h"
#include "platform/web/web_js.h"

namespace vexmoor_web {
namespace {

constexpr int kKeyCodes[] = {KEY_ESCAPE, KEY_RETURN, KEY_SPACE, KEY_UP,        KEY_LEFT,
                              KEY_RIGHT,  KEY_DOWN,   KEY_P,     KEY_M,         KEY_PAD_START,
                              KEY_PAD_BACK};
constexpr int kKeyCount = sizeof kKeyCodes / sizeof kKeyCodes[0];
constexpr int kButtonCount = 3;

PressLatch keys[kKeyCount];
PressLatch buttons[kButtonCount];
int mouseX = 0, mouseY = 0;

// A press is read where it was made: from a button's press until the end of
// the first frame that reads the buttons (two frames at most), the position
// reads as the press's point. A click dragged away, or a tap lifted, before
// the game's next frame still acts where it was made.
struct Pin {
    bool on = false;
    bool read = false;
    int frames = 0;
    int x = 0, y = 0;
};
Pin pin;

PressLatch* keyLatch(int keyCode) {
    for (int i = 0; i < kKeyCount; ++i) {
        if (kKeyCodes[i] == keyCode) return &keys[i];
    }
    return nullptr;
}

}  // namespace

void forgetInput() {
    for (PressLatch& latch : keys) latchForget(latch);
    for (PressLatch& latch : buttons) latchForget(latch);
    pin = Pin{};
}

void releaseInput() {
    for (PressLatch& latch : keys) latchRelease(latch);
    for (PressLatch& latch : buttons) latchRelease(latch);
}

void startInputFrame() {
    // The controllers' levels as the frame starts (the Gamepad API has no
    // events for them), before the latches are, so that a press a poll
    // found already let go is shown in this frame.
    vexmoor_js_poll_controllers();
    for (PressLatch& latch : keys) latchNewFrame(latch);
    for (PressLatch& latch : buttons) latchNewFrame(latch);
    if (pin.on && (pin.read || ++pin.frames > 2)) pin = Pin{};
}

// A pause ends the showing of missed presses (press_latch.h).
void endPauseInput() {
    for (PressLatch& latch : keys) latchEndPause(latch);
    for (PressLatch& latch : buttons) latchEndPause(latch);
}

}  // namespace vexmoor_web

using namespace vexmoor_web;

extern "C" {

EMSCRIPTEN_KEEPALIVE void vexmoor_web_key(int keyCode, int down) {
    PressLatch* latch = keyLatch(keyCode);
    if (!latch) return;
    if (down) {
        latchPress(*latch);
    } else {
        latchRelease(*latch);
    }
}

// button: 0 left, 1 right, 2 middle.
EMSCRIPTEN_KEEPALIVE void vexmoor_web_button(int button, int down) {
    if (button < 0 || button >= kButtonCount) return;
    if (down) {
        if (!buttons[button].down) pin = Pin{true, false, 0, mouseX, mouseY};
        latchPress(buttons[button]);
    } else {
        latchRelease(buttons[button]);
    }
}

EMSCRIPTEN_KEEPALIVE void vexmoor_web_move(int x, int y) {
    mouseX = x;
    mouseY = y;
}

// Focus lost: nothing stays held. A press no read has seen yet still
// counts once, as for any short press.
EMSCRIPTEN_KEEPALIVE void vexmoor_web_release_all() { releaseInput(); }

}  // extern "C"

int keyDown(int keyCode) {
    if (!video().started) return 0;
    PressLatch* latch = keyLatch(keyCode);
    return latch && latchRead(*latch) ? 1 : 0;
}

void mousePosition(int* x, int* y) {
    bool on = video().started;
    if (x) *x = !on ? 0 : pin.on ? pin.x : mouseX;
    if (y) *y = !on ? 0 : pin.on ? pin.y : mouseY;
}

int mouseButtons() {
    if (!video().started) return 0;
    if (pin.on) pin.read = true;
    int bits = 0;
    for (int i = 0; i < kButtonCount; ++i) {
        if (latchRead(buttons[i])) bits |= 1 << i;
    }
    return bits;
}

int menuDirectionDown(int keyCode) {
    const bool arrow = keyCode == KEY_UP || keyCode == KEY_DOWN || keyCode == KEY_LEFT ||
                       keyCode == KEY_RIGHT;
    return arrow ? keyDown(keyCode) : 0;
}
