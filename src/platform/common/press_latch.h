// Keeps a press shorter than a frame from being lost. Inputs are levels read
// at the moment of the call, so a key tapped and let go between two reads
// (a quick tap, a remote desktop, an on-screen keyboard) would never be seen.
// A press that no read saw before its release therefore reads as held for the
// whole of the next frame (or until a pause ends once a read has seen it),
// then as released. Held
// keys read exactly as their level. Shared by the backends; no platform code
// here.
#pragma once

struct PressLatch {
    bool down = false;     // the level the device reports now
    bool seen = false;     // some read has reported the current press
    bool pending = false;  // released unseen: shows in the next frame
    bool holding = false;  // shows as held until the next frame starts
    bool holdingRead = false;  // some read has reported the press being shown
};

inline void latchPress(PressLatch& latch) {
    if (latch.down) return;  // auto-repeat
    latch.down = true;
    latch.seen = false;
}

inline void latchRelease(PressLatch& latch) {
    if (!latch.down) return;
    latch.down = false;
    if (!latch.seen) latch.pending = true;
}

// At each frame's start (pumpMessages): every read of the frame then agrees
// on a press that was missed.
inline void latchNewFrame(PressLatch& latch) {
    latch.holding = latch.pending;
    latch.pending = false;
    latch.holdingRead = false;
}

// The level the game sees now.
inline bool latchRead(PressLatch& latch) {
    if (latch.down) latch.seen = true;
    if (latch.holding) latch.holdingRead = true;
    return latch.down || latch.holding;
}

// At the end of a pause, a missed press being shown has had its turn: shown
// on after it, one short click would act twice in one frame (a screen that
// takes it and pauses as it hands over, then the next screen's read). A
// press made during the pause is still owed to the next frame; one still
// down reads as its level. A press being shown that no read has seen yet
// (a block paused before reading it) goes on showing to the frame's end.
inline void latchEndPause(PressLatch& latch) {
    if (latch.holdingRead) latch.holding = false;
}

// Focus lost or device gone: nothing stays held, nothing is owed.
inline void latchForget(PressLatch& latch) { latch = PressLatch{}; }
