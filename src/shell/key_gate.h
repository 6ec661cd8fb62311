// Keys as the screens around the stages read them: a press belongs to the
// screen where it was made. At every change of scene the scene machine
// (dispatch.cpp, handOverKeys) marks the keys held then as held over, and a
// screen sees a held-over key only once it has been let go and pressed
// again. The same bits give the pause and sound keys one toggle per press.
//
// Steering in play reads keyDown's levels directly; the mouse is never
// gated (a held button acts on every frame, as it always has).
#pragma once

#include "platform/platform.h"
#include "shell/game_state.h"

inline int gateBit(int keyCode) {
    switch (keyCode) {
        case KEY_UP: return 1 << 0;
        case KEY_DOWN: return 1 << 1;
        case KEY_LEFT: return 1 << 2;
        case KEY_RIGHT: return 1 << 3;
        case KEY_SPACE: return 1 << 4;
        case KEY_RETURN: return 1 << 5;
        case KEY_P: return 1 << 6;
        case KEY_PAD_START: return 1 << 7;
        case KEY_M: return 1 << 8;
        case KEY_PAD_BACK: return 1 << 9;
        default: return 0;
    }
}

// The level a screen's gate reads: the arrows as a menu reads them.
inline bool screenKeyLevel(int keyCode) {
    switch (keyCode) {
        case KEY_UP:
        case KEY_DOWN:
        case KEY_LEFT:
        case KEY_RIGHT: return menuDirectionDown(keyCode) != 0;
        default: return keyDown(keyCode) != 0;
    }
}

// The key's level for this screen: held, and not held over (a release ends
// the holding over).
inline bool gatedKeyDown(GameState& state, int keyCode) {
    if (!screenKeyLevel(keyCode)) {
        state.heldOver &= ~gateBit(keyCode);
        return false;
    }
    return (state.heldOver & gateBit(keyCode)) == 0;
}

// A new press of the key: true once per press, then held over until let go.
inline bool gatedKeyPressed(GameState& state, int keyCode) {
    if (!gatedKeyDown(state, keyCode)) return false;
    state.heldOver |= gateBit(keyCode);
    return true;
}

// --- a menu key held down ------------------------------------------------------
// A key acts once on its press; held on, it acts again only after a first
// delay, then in every frame, each action's own pause pacing the repeat as it
// paces the mouse held on a button. Time is counted in frames of 1/60 s, the
// menu's pauses included (menuTimePasses), so the delay is the same time
// however much the menu paused meanwhile.

// 24 frames: 0.4 s, as keyboards and consoles commonly wait before they
// repeat; a person's tap (0.05 to 0.2 s) is one action.
constexpr int kRepeatDelayFrames = 24;

inline int repeatSlot(int keyCode) {
    switch (keyCode) {
        case KEY_UP: return 0;
        case KEY_DOWN: return 1;
        case KEY_LEFT: return 2;
        default: return 3;
    }
}

// Whether the held menu key acts in this frame. `down` is its gated level.
inline bool menuKeyActs(GameState& state, int keyCode, bool down) {
    int& age = state.menuKeyAge[repeatSlot(keyCode)];
    if (!down) {
        age = -1;
        return false;
    }
    if (age < 0) {
        age = 0;
        return true;
    }
    age += 1;
    return age >= kRepeatDelayFrames;
}

// A pause of the menu: time passes for the keys held.
inline void menuTimePasses(GameState& state, int milliseconds) {
    for (int& age : state.menuKeyAge) {
        if (age >= 0) age += milliseconds * 60 / 1000;
    }
}
