// Keys that carry over into a screen: a key still held when a screen opens
// (an arrow down as a stage ends, Space from the screen before) belongs to
// the screen before, and acts on this one only once let go and pressed again.
// The same bits give the pause and sound keys one toggle per press.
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
        default: return 0;
    }
}

// As the screen opens: the key, if held now, is held over.
inline void holdOver(GameState& state, int keyCode) {
    if (keyDown(keyCode)) {
        state.heldOver |= gateBit(keyCode);
    } else {
        state.heldOver &= ~gateBit(keyCode);
    }
}

// The key's level for this screen: held, and not held over (a release ends
// the holding over).
inline bool gatedKeyDown(GameState& state, int keyCode) {
    if (!keyDown(keyCode)) {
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
