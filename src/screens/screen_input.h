// Input and drawing helpers shared by the screens around the stages.
#pragma once

#include "platform/platform.h"

// A button's cursor region. Every bound is strict: a cursor exactly on a
// bound is outside.
struct Region {
    int left, right, top, bottom;
    bool holds(int x, int y) const {
        return left < x && x < right && top < y && y < bottom;
    }
};

// The left button as a level, read at the moment of the call.
inline bool leftHeld() { return (mouseButtons() & MOUSE_LEFT) != 0; }

// Every picture of the screens is centred, unrotated, unmirrored and drawn
// with transparency.
inline void drawCentred(int x, int y, double scale, int handle) {
    drawImageScaled(x, y, scale, 0.0, handle, true, false);
}

// The handle of a single digit cell of "number.png"; a number that is not a
// digit gives an invalid handle, which draws nothing.
inline int digitCell(const int (&number)[10], int digit) {
    return digit >= 0 && digit <= 9 ? number[digit] : -1;
}
