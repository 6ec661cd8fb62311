// Keyboard, mouse and game controller levels. The page's event handlers
// report presses and releases here (already in back-buffer pixels and
// DirectInput codes), and its reading of the controllers (once a frame, and
// through pauses) each pad's buttons and stick as they stand; the shared key
// levels (platform/common/key_levels.h, as on the desktop) combine the
// sources, apply the stick's rules and latch the presses, so a tap shorter
// than a frame still reads as held for the next frame.
#include <emscripten/emscripten.h>

#include "platform/common/key_levels.h"
#include "platform/platform.h"
#include "platform/web/web_internal.h"
#include "platform/web/web_js.h"

namespace vexmoor_web {
namespace {

using namespace vexmoor_keys;

constexpr int kButtonCount = 3;
constexpr int kMaxPads = 8;

KeyLevels keys;
Pad pads[kMaxPads];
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

bool isArrow(int keyCode) {
    return keyCode == KEY_UP || keyCode == KEY_DOWN || keyCode == KEY_LEFT || keyCode == KEY_RIGHT;
}

}  // namespace

void forgetInput() {
    forgetKeys(keys);
    for (Pad& pad : pads) dropPad(pad);
    for (PressLatch& latch : buttons) latchForget(latch);
    pin = Pin{};
}

void startInputFrame() {
    // The controllers' levels as the frame starts (the Gamepad API has no
    // events for them), before the latches are, so that a press a poll
    // found already let go is shown in this frame.
    vexmoor_js_poll_controllers();
    keysNewFrame(keys);
    for (PressLatch& latch : buttons) latchNewFrame(latch);
    if (pin.on && (pin.read || ++pin.frames > 2)) pin = Pin{};
}

// A pause ends the showing of missed presses (press_latch.h).
void endPauseInput() {
    keysEndPause(keys);
    for (PressLatch& latch : buttons) latchEndPause(latch);
}

}  // namespace vexmoor_web

using namespace vexmoor_web;

extern "C" {

// source: 1 the keyboard, 2 the page's direction pad (key_levels.h).
EMSCRIPTEN_KEEPALIVE void vexmoor_web_key(int keyCode, int source, int down) {
    if (source != kKeyboard && source != kPagePad) return;
    holdKey(keys, keyCode, static_cast<Source>(source), down != 0);
}

// Controller `index` as the page's poll found it: its buttons (key_levels.h's
// Arrow and PadButton bits) and its left stick (-1..1, y down); connected 0
// when there is none at that index. Takes effect at vexmoor_web_pads_settle.
EMSCRIPTEN_KEEPALIVE void vexmoor_web_pad(int index, int connected, int buttons, double x, double y) {
    if (index < 0 || index >= kMaxPads) return;
    Pad& pad = pads[index];
    if (!connected) {
        dropPad(pad);
        return;
    }
    pad.connected = true;
    pad.buttons = static_cast<unsigned>(buttons);
    moveStick(pad, x, y);
}

// The controllers' keys after a poll; 1 when a controller pressed something
// new (the player is on a controller).
EMSCRIPTEN_KEEPALIVE int vexmoor_web_pads_settle() { return settlePads(keys, pads, kMaxPads) ? 1 : 0; }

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

// Focus lost: nothing stays held and nothing is owed (platform.h).
EMSCRIPTEN_KEEPALIVE void vexmoor_web_forget() { forgetInput(); }

}  // extern "C"

int keyDown(int keyCode) {
    if (!video().started) return 0;
    return readKey(keys, keyCode) ? 1 : 0;
}

int menuDirectionDown(int keyCode) {
    if (!video().started || !isArrow(keyCode)) return 0;
    return readKey(keys, kMenuCode | keyCode) ? 1 : 0;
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
